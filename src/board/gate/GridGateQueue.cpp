// The cup queue of a gate: its layout on the track, the loop that moves it and hands the front cup over, and
// the re-layouts and fill the boosters use.
#include <algorithm>
#include <string>

#include "board/gate/ColorItemEntity.h"
#include "board/gate/GridGateEntity.h"
#include "data/definitions/Constant.h"
#include "engine/async/Scheduler.h"
#include "engine/tween/TweenTransform.h"

namespace board {

using namespace engine;

namespace {
// Progress is read back from a cup's position, so a cup at the end may project to slightly less
// than 1; this margin counts it as arrived.
constexpr float ArrivedParameter = 0.999f;
constexpr float EasedMoveThreshold = 0.2f;
constexpr float EasedMoveDuration = 0.15f;

float DeltaTime() { return Runtime::Current().time().deltaTime; }

// The cups behind the last place on the track wait out of sight, and come up onto the belt at its start over the
// last spacing before their place; the cups on the track show whole. A hair at either end is rounding.
float TrackShare(float parameter, float spacing) {
  // With a spacing of 0.1, a cup at -0.05 is half shown and one at -0.1 is hidden. A share of
  // 0.005 becomes 0 and one of 0.995 becomes 1.
  if (parameter >= 0 || spacing <= 0) return 1;
  float share = 1 + parameter / spacing;
  return share < 0.01f ? 0 : share > 0.99f ? 1 : share;
}
}  // namespace

// Turns distances into fractions of the track: on a track 10 units long, a spacing of 1 unit is
// 0.1. No track or zero length gives zeros, which avoids a division by zero.
GridGateEntity::QueueSpacing GridGateEntity::MeasureTrack() {
  _splineLength = _splineComputer ? _splineComputer->Length() : 0;
  if (_splineLength <= 0) return {};
  return {data::Constant::COLOR_ITEM_MOVE_SPEED / _splineLength,
          data::Constant::DISTANCE_BETWEEN_EACH_COLOR_ITEM / _splineLength};
}

// Places cups back from the front one, so gaps do not drift. With the front at 1 and a spacing of
// 0.25, the fifth cup is at 0 and the sixth at -0.25: it is held at the track's start with share
// 0, hidden.
void GridGateEntity::PlaceQueue(float frontParameter, float spacing) {
  SplineComponent* spline = _splineComputer.Get();
  if (!spline) return;
  for (size_t i = 0; i < _gridGateItems.size(); ++i) {
    float parameter = frontParameter - float(i) * spacing;
    _gridGateItems[i]->transform().SetPosition(spline->Evaluate(std::clamp(parameter, 0.0f, 1.0f)).position);
    _gridGateItems[i]->ShowOnTrack(TrackShare(parameter, spacing));
  }
  ShowWaitingCount();
}

void GridGateEntity::ShowWaitingCount() {
  // Past the belt's far end, level with the cups' lids, upright whichever side the gate stands on.
  constexpr float Beyond = 1.25f, Height = -1.5f;
  TextRenderer* label = _waitingCounter.Get();
  if (!label) return;
  int waiting = 0;
  // A cup partly up on the belt no longer counts as waiting.
  for (ColorItemEntity* cup : _gridGateItems) waiting += cup->ShownOnTrack() <= 0 ? 1 : 0;
  // The queue is placed again on each frame it moves; the label's text is rebuilt just when the
  // number changes.
  if (waiting == _shownWaiting) return;
  _shownWaiting = waiting;
  label->gameObject().SetActive(waiting > 0);
  SplineComponent* spline = _splineComputer.Get();
  if (waiting == 0 || !spline) return;
  label->SetText("+" + std::to_string(waiting));
  SplineSample start = spline->Evaluate(0);
  label->transform().SetPosition(start.position - start.tangent * Beyond + Vec3(0, 0, Height));
  label->transform().SetRotation(Quat(1, 0, 0, 0));
}

// Takes the colours by value, since the caller's list may be gone by the time this resumes from a
// wait.
Task<> GridGateEntity::SetupColorItem(std::vector<int> items, CancellationToken token) {
  _isSlowlyRearrange = false;
  QueueSpacing track = MeasureTrack();
  _gridGateItems.clear();
  _shownWaiting = -1;
  GateBoard* board = CurrentGateBoard();
  if (!board) co_return;
  for (int colorId : items) {
    ColorItemEntity* cup = co_await board->CreateColorItem(colorId, Vec3(0), token);
    // Cups made before a cancellation stay in the queue, where ReleaseQueue finds and disposes of
    // them.
    if (!cup || token.IsCancelled()) co_return;
    cup->gameObject().SetParent(&gameObject(), true);
    _gridGateItems.push_back(cup);
  }
  co_await NextFrame(FramePhase::Update, token);
  // The front cup starts at the end of the track, so it can be handed over without travelling
  // first.
  PlaceQueue(1, track.spacing);
  for (ColorItemEntity* cup : _gridGateItems) cup->transform().SetLocalRotation(EulerDegrees(0, 0, 180));
  // The chute shows its front colour from the first picture on, not only once the queue starts to move.
  if (!_gridGateItems.empty()) {
    OwnerModel().CurrentGateID = _gridGateItems.front()->ColorId();
    SetUpVisual(OwnerModel().CurrentGateID);
  }
}

// Runs once per frame until the queue is empty or the token is cancelled. An idle frame changes
// nothing and the loop looks again on the next one, so play resumes without a restart.
Task<> GridGateEntity::ProcessColorItemMovement(CancellationToken token) {
  _loopRunning = true;
  // Lowers the flag however the loop ends, including when a cancelled wait unwinds it.
  struct Running {
    bool& flag;
    ~Running() { flag = false; }
  } running{_loopRunning};

  co_await NextFrame(FramePhase::PreLateUpdate, token);
  QueueSpacing track = MeasureTrack();
  int lastTopID = GateId();
  for (;;) {
    GateBoard* board = CurrentGateBoard();
    bool idle = !board || board->IsLevelLoading() || board->PlayDurationLeft() < 1 || !board->IsInputNormal() ||
                _isSlowlyRearrange;
    if (!idle) {
      // The last cup has gone: the gate returns to its default look, the board recounts once, and
      // the loop ends.
      if (_gridGateItems.empty()) {
        SetUpVisual(-1);
        board->CheckIfAnyGridGateColorUpdate();
        co_return;
      }
      ColorItemEntity* front = _gridGateItems.front();
      int frontColor = front->ColorId();
      OwnerModel().CurrentGateID = frontColor;
      SetUpVisual(frontColor);

      SplineComponent* spline = _splineComputer.Get();
      // The front cup's position is the queue's one record of progress. After a hand-over the new
      // front stands about one spacing short of the end and travels that gap. Without a track the
      // cup counts as arrived.
      float p = spline ? spline->Project(front->transform().Position()).t : 1;
      if (p < ArrivedParameter) {
        // At 0.5 per second and a frame of 0.02 s, a front at 0.75 moves to 0.76 and the others
        // follow at their spacing.
        PlaceQueue(std::clamp(p + track.speed * DeltaTime(), 0.0f, 1.0f), track.spacing);
      } else if (!OwnerModel().IsLocked && !IsGateCurrentlyClosed() && !StillHasIceCovered) {
        HandOverFront(*board, token);
      }
      // Compares the colour read before the hand-over, so a new front colour is noticed, and the
      // board recounts, on the next active frame.
      if (frontColor != lastTopID) {
        lastTopID = frontColor;
        board->CheckIfAnyGridGateColorUpdate();
      }
    }
    co_await NextFrame(FramePhase::PreLateUpdate, token);
  }
}

// For a cup of colour 3, a box that accepts 3 takes it whole, a box at -1 takes it if a segment of
// 3 has room, and a box that accepts 2 is passed over. Board order decides between boxes that
// qualify.
bool GridGateEntity::HandOverFront(GateBoard& board, const CancellationToken& token) {
  ColorItemEntity* cup = _gridGateItems.front();
  int colorId = cup->ColorId();
  for (GateReceiver* box : board.LiveReceivers()) {
    if (!box || box->HasMovementBlocked() || !box->HasBeenTouchedByUser() || box->StillHasIceCovered() ||
        !box->IsLidOpened() || box->StillHasLockedCovered())
      continue;
    int matched = box->CurrentMatchedGateId();
    // A multi-colour box (-1) takes the cup into a segment of its colour with room.
    int segment = matched != colorId && matched == -1 ? box->FindSegmentWithRoom(colorId) : -1;
    if (matched != colorId && segment < 0) continue;
    if (box->IsFull() || !Touches(*box)) continue;
    // The cup leaves the queue before the box gets it, because the box owns it from then on. The
    // return below then stops the walk, so one call hands over one cup.
    _gridGateItems.erase(_gridGateItems.begin());
    if (matched == colorId)
      box->JumpItemToBlock(*cup, token);
    else
      box->JumpItemToSegment(segment, *cup, token);
    PlayHandOverAnim();
    return true;
  }
  return false;
}

// One cell of the box in front of one slot is enough; the box need not cover the gate's full
// width.
bool GridGateEntity::Touches(const GateReceiver& box) const {
  for (GridCoordinate cell : box.GridCoordinates())
    for (GridGateEntitySlot* slot : _gridGateSlots)
      if (FrontCell(slot->GridCoordinate, OwnerModel().LocationOrientationType) == cell) return true;
  return false;
}

void GridGateEntity::PlayHandOverAnim() {
  Transform* visual = GateVisual();
  if (!visual) return;
  auto& tweens = Runtime::Current().Get<TweenSystem>();
  // Ends the previous punch first, so that quick hand-overs do not pile up on the same scale.
  tweens.KillTarget(visual->gameObject(), true);
  TweenPunch(*visual, TransformChannel::Scale, {0.08f, -0.1f, 0.06f}, 0.2f, 5).SetTarget(visual->gameObject());
}

void GridGateEntity::Rearrange() {
  if (_gridGateItems.empty()) {
    SetUpVisual(-1);
    return;
  }
  OwnerModel().CurrentGateID = _gridGateItems.front()->ColorId();
  SetUpVisual(OwnerModel().CurrentGateID);
  SplineComponent* spline = _splineComputer.Get();
  // The length is the one last measured by MeasureTrack; zero would divide by zero below.
  if (!spline || _splineLength <= 0) return;
  float p = spline->Project(_gridGateItems.front()->transform().Position()).t;
  // Adds one frame's step, as the loop would, so the queue keeps its pace. PlaceQueue clamps a
  // front pushed past 1.
  PlaceQueue(p + data::Constant::COLOR_ITEM_MOVE_SPEED / _splineLength * DeltaTime(),
             data::Constant::DISTANCE_BETWEEN_EACH_COLOR_ITEM / _splineLength);
}

Task<> GridGateEntity::Rearrange(CancellationToken token) {
  // Keeps the loop idle while the tweens run; otherwise its PlaceQueue would overwrite the eased
  // positions. The guard lowers the flag on each way out, the early return included.
  _isSlowlyRearrange = true;
  struct Clear {
    bool& flag;
    ~Clear() { flag = false; }
  } clear{_isSlowlyRearrange};
  if (_gridGateItems.empty()) {
    SetUpVisual(-1);
    co_return;
  }
  OwnerModel().CurrentGateID = _gridGateItems.front()->ColorId();
  SetUpVisual(OwnerModel().CurrentGateID);
  SplineComponent* spline = _splineComputer.Get();
  if (spline && _splineLength > 0) {
    float speed = data::Constant::COLOR_ITEM_MOVE_SPEED / _splineLength;
    float spacing = data::Constant::DISTANCE_BETWEEN_EACH_COLOR_ITEM / _splineLength;
    float p = spline->Project(_gridGateItems.front()->transform().Position()).t + speed * DeltaTime();
    for (size_t i = 0; i < _gridGateItems.size(); ++i) {
      Transform& cup = _gridGateItems[i]->transform();
      float parameter = p - float(i) * spacing;
      // Set before the distance check, so a cup too near to be eased still shows the right share.
      _gridGateItems[i]->ShowOnTrack(TrackShare(parameter, spacing));
      Vec3 target = spline->Evaluate(std::clamp(parameter, 0.0f, 1.0f)).position;
      // Measured in x and y alone. Cups this close stay put, and the loop sets them exactly when
      // it next places the queue.
      if (glm::length(Vec2(target) - Vec2(cup.Position())) <= EasedMoveThreshold) continue;
      TweenMove(cup, target, EasedMoveDuration)
          .SetEase(Ease::OutQuart)
          .SetTarget(_gridGateItems[i]->gameObject())
          .SetToken(token);
    }
    ShowWaitingCount();
  }
  // Waits as long as the tweens last, so the flag holds until the cups have arrived.
  co_await Delay(EasedMoveDuration, TimeKind::Scaled, token);
}

// Removed cups are neither moved nor disposed of here: the box just counts them, and they go to
// the caller through cupsToRemoveLater. The gaps left in the queue are for Rearrange to close.
Task<> GridGateEntity::FillTheBlock(GateReceiver& box, std::vector<ColorItemEntity*>& cupsToRemoveLater,
                                    CancellationToken token) {
  int matched = box.CurrentMatchedGateId();
  size_t i = 0;
  while (i < _gridGateItems.size() && !box.IsFull()) {
    if (!box.IsLidOpened()) co_await box.OpenLid(false, token);
    // Opening the lid can take several frames in which the queue may shrink, so the index is
    // checked again before use.
    if (token.IsCancelled() || i >= _gridGateItems.size()) co_return;
    ColorItemEntity* cup = _gridGateItems[i];
    int colorId = cup->ColorId();
    int segment = colorId != matched && matched == -1 ? box.FindSegmentWithRoom(colorId) : -1;
    if (colorId == matched) {
      cupsToRemoveLater.push_back(cup);
      // The index stays, since the next cup slides into this place. With cups 3, 5, 3 and a box
      // for 3 with room, the first goes, 5 is stepped over, the last goes, and 5 remains.
      _gridGateItems.erase(_gridGateItems.begin() + std::ptrdiff_t(i));
      box.FillBlock();
    } else if (segment >= 0) {
      cupsToRemoveLater.push_back(cup);
      _gridGateItems.erase(_gridGateItems.begin() + std::ptrdiff_t(i));
      box.FillSegment(segment);
    } else {
      ++i;
    }
  }
}

}  // namespace board
