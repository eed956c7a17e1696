#pragma once
// A gate: it stands in the board's one-cell frame, carries a queue of cups along its track towards the board and
// hands the front cup to a box standing in front of it. Pooled under "GridGate1"; the entities manager takes it,
// awaits InitializeAsync, and the grid's validation pass calls ValidateGrid once all gates and boxes exist.
//
// The queue moves only while the level is not loading, play time is left and the board's input mode is Normal;
// at most one cup leaves per frame, from the end of the track. Three mechanics stop the hand-over (not the
// queue's motion) while they hold: a closed open-close gate, ice, and a padlock.
#include <array>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "board/entity/Entity.h"
#include "board/gate/GateBoard.h"
#include "board/gate/GridGateModel.h"
#include "board/render/Renderers.h"
#include "engine/render/TextRenderer.h"
#include "engine/spline/SplineComponent.h"
#include "engine/tween/Tween.h"

namespace board {

class ColorItemEntity;

// The frame cell under one part of a gate.
class GridGateEntitySlot final : public engine::Component {
 public:
  GridCoordinate GridCoordinate{0, 0};
  void SetUp(board::GridCoordinate coordinate) { GridCoordinate = coordinate; }
};

// One track shape of a gate's template.
struct GridGateTrackSpline {
  data::GridGateTrackDirectionType trackType = data::GridGateTrackDirectionType::Straight;
  engine::Weak<engine::GameObject> trackGO;
  engine::Weak<engine::SplineComponent> splineComputer;
  // Set by the template: sizes the track and its belt to a queue of that many cups before the cups are laid out.
  // Unset: the track keeps its length.
  std::function<void(size_t cups)> fitToQueue;
};

// The padlock on a locked gate.
class GridGateLockObject final : public engine::Component {
 public:
  engine::Weak<engine::GameObject> lockGO;
  engine::Weak<engine::GameObject> lockPivot;
  engine::Weak<SetCupColor> setcolor;

  // Colours the padlock with the lock id's colour and shows it when enabled; resets the unlock animation.
  void SetupGateLock(bool enable, int lockId);
  // Plays the unlock animation (the shackle springs up and the lock drops away), then waits 0.8 s.
  engine::Task<> PlayUnlockAnim(engine::CancellationToken token);
  // The point a gate key flies to.
  engine::Vec3 Pivot() const;
};

class GridGateEntity : public Entity<GridGateModel, GridGateModelData> {
 public:
  // References set by the template.
  engine::Weak<GridGateRendererVisual> _gridGateRendererVisual;
  engine::Weak<engine::GameObject> _openCloseMechanicVisualObject;
  engine::Weak<engine::GameObject> _openCloseMechanicLeftGateTransform;
  engine::Weak<engine::GameObject> _openCloseMechanicRightGateTransform;
  engine::Weak<engine::GameObject> _iceLayerCounterTextHolderTransform;
  std::vector<engine::Weak<engine::GameObject>> _iceLayerBreakEffectTransforms;
  engine::Weak<engine::GameObject> _iceGO;
  engine::Weak<engine::GameObject> _arrowDirectionObject;
  engine::Weak<GridGateLockObject> _gateLockObject;
  std::vector<GridGateTrackSpline> trackSplines;
  // The count of cups waiting out of sight behind the track ("+3"), shown just past the track's start while there
  // are any; optional.
  engine::Weak<engine::TextRenderer> _waitingCounter;

  // Set-up, model and release.
  void Dispose() override;
  void Destroy() override;
  // Sets the gate up from its record, lays out its cups and starts its queue loop under the token.
  engine::Task<> InitializeAsync(uint32_t entityUId, int32_t entityId, GridGateModelData data,
                                 engine::Vec3 startPosition, engine::CancellationToken token) override;
  // Links the gate to the grid cells under its slots and marks them taken.
  void ValidateGrid();

  // The front cup's colour, -1 with an empty queue.
  int GateId() const;
  // True only with the open-close mechanic, while closed.
  bool IsGateCurrentlyClosed() const { return OwnerModel().HasOpenCloseMechanic && _isGateCurrentlyClosed; }
  std::span<ColorItemEntity* const> Items() const { return _gridGateItems; }
  std::span<GridGateEntitySlot* const> GridGateSlots() const { return _gridGateSlots; }
  GridGateLockObject* GateLockObject() const { return _gateLockObject.Get(); }
  engine::Transform* GateVisual() const;
  engine::SplineComponent* ActiveSpline() const { return _splineComputer.Get(); }
  int CountColorOnGate(int colorId) const;
  // Whether the box could ever stand in front of this gate; caches successes per rotation and shape.
  bool CanThisBlockEverFit(GateReceiver& box);
  // Refreshes the look for a front colour, -1 for none.
  void SetUpVisual(int colorId);
  // The cell in front of a slot's cell, one step into the board.
  static GridCoordinate FrontCell(GridCoordinate slotCell, data::GridGateLocationOrientationType side);
  // The fit mask of a rotation (0, 90, 180, 270), for checks.
  int FitMask(int angle) const;

  // The queue (GridGateQueue.cpp).
  engine::Task<> SetupColorItem(std::vector<int> items, engine::CancellationToken token);
  engine::Task<> ProcessColorItemMovement(engine::CancellationToken token);
  // Lays the queue out behind its front cup at once.
  void Rearrange();
  // Eases cups farther than 0.2 units to their places in 0.15 s; the loop waits meanwhile.
  engine::Task<> Rearrange(engine::CancellationToken token);
  // Takes every cup the box accepts out of the queue, anywhere in it, for the hammer and the bomb.
  engine::Task<> FillTheBlock(GateReceiver& box, std::vector<ColorItemEntity*>& cupsToRemoveLater,
                              engine::CancellationToken token);
  bool IsQueueLoopRunning() const { return _loopRunning; }
  bool IsSlowlyRearranging() const { return _isSlowlyRearrange; }

  // The mechanics (GridGateMechanics.cpp).
  void UpdateStatusOnBlockCleared();
  void CheckSwitchOpenCloseMechanicStatus();
  void PlayMechanicOpenAnimationVisual();
  void PlayMechanicCloseAnimationVisual();
  void CheckDeductCoveredIce();
  void RemoveIceVisual();
  void RemoveIceElementCounterObject();
  engine::Task<> RunSpawmGridGateIceCounterObjectAsync(engine::CancellationToken token);
  engine::Task<> RunSpawnGridGateIceLightBreakEffectObjectsAsync();
  engine::Task<> RunSpawnGridGateIceBreakEffectObjectsAsync();
  bool StillHasIceCovered = false;
  int CurrentIceCount = 0;
  engine::TextRenderer* IceCounterText() const { return _gridGateIceElementCounterText.Get(); }

 protected:
  std::unique_ptr<GridGateModel> GetBuiltModel() override { return std::make_unique<GridGateModel>(); }

 private:
  struct QueueSpacing {
    float speed = 0;    // parameter per second
    float spacing = 0;  // parameter per cup
  };
  QueueSpacing MeasureTrack();
  void PlaceQueue(float frontParameter, float spacing);
  void ShowWaitingCount();
  // Hands the arrived front cup to the first qualifying box; true when one took it.
  bool HandOverFront(GateBoard& board, const engine::CancellationToken& token);
  bool Touches(const GateReceiver& box) const;
  void PlayHandOverAnim();
  engine::Task<> RunBreakEffects(const char* key);
  void ReleaseQueue();

  std::vector<GridGateEntitySlot*> _gridGateSlots;
  std::vector<ColorItemEntity*> _gridGateItems;
  engine::Weak<engine::SplineComponent> _splineComputer;
  float _splineLength = 0;
  bool _isSlowlyRearrange = false;
  int _shownWaiting = -1;  // the count the waiting label shows; -1 before the first layout
  bool _loopRunning = false;
  bool _isGateCurrentlyClosed = false;
  engine::Tween _openCloseMechanicTween;
  engine::Weak<engine::TextRenderer> _gridGateIceElementCounterText;
  // Bit (1 << shape) of every box shape known to fit at 0, 90, 180 and 270 degrees.
  std::array<int, 4> _fitShapes{};
  // One level's use of the gate: cancelled on release, so that no loop or wait of a use outlives it.
  engine::CancellationSource _useSource;
};

}  // namespace board
