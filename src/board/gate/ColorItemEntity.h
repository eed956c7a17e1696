#pragma once
// A cup: the unit that fills a box, one per slot. Pooled under "ColorItem". A gate makes its cups and moves them
// along its track; the front cup is handed to a box, which parents it to a slot and owns it from then on; the
// boosters break the cups they pull out of a queue.
#include <memory>

#include "board/box/BlockBoard.h"
#include "board/entity/Entity.h"
#include "board/records/LevelRecords.h"
#include "board/render/ColorSetters.h"
#include "engine/particles/ParticleSystem.h"

namespace board {

class ColorItemModel final : public EntityModel<ColorItemModelData> {
 public:
  data::EntityType EntityType() const override { return data::EntityType::Item; }
  void Initialize(uint32_t entityUId, int32_t entityId, const ColorItemModelData& data) override;
  int ID() const { return colorID; }

  int colorID = 0;
};

class ColorItemEntity : public Entity<ColorItemModel, ColorItemModelData>, public BlockCup {
 public:
  // The cup's scale in a queue and in a box.
  static constexpr engine::Vec3 CupScale{1.3f, 1.3f, 3};

  // Set by the template: the visual object with its colour setter, and the break effect.
  engine::Weak<engine::GameObject> visualHolder;
  engine::Weak<SetCupColor> colorSetter;
  engine::Weak<engine::ParticleSystem> breakVfx;

  void Dispose() override;
  // Colours the cup, resets its rotation, its scale and the visual's scale (a broken cup shrank it).
  engine::Task<> InitializeAsync(uint32_t entityUId, int32_t entityId, ColorItemModelData data,
                                 engine::Vec3 startPosition, engine::CancellationToken token) override;
  // Colours the cup from its colour id: the cup table's colour and the colour's emblem on the lid.
  void UpdateVisual();
  // Plays the going-in squash, then waits 0.02 s; used while a box closes its lid over its cups.
  engine::Task<> CupOut(engine::CancellationToken token) override;
  // Plays the squash, waits 1 s, shrinks the visual to nothing in 0.1 s and plays the break effect.
  engine::Task<> CupBreak(engine::CancellationToken token);
  int ColorId() const { return OwnerModel().ID(); }
  // How much of a queued cup shows as it comes up onto the belt at its track's start: 1 whole, 0 out of sight.
  void ShowOnTrack(float share);
  float ShownOnTrack() const { return _shownOnTrack; }

  // What a box asks of a cup.
  engine::Transform& CupTransform() override { return transform(); }
  int CupColorId() const override { return ColorId(); }
  void DisposeCup() override { Dispose(); }

 protected:
  std::unique_ptr<ColorItemModel> GetBuiltModel() override { return std::make_unique<ColorItemModel>(); }

 private:
  void PlayAnims();
  void StopAnims();

  float _shownOnTrack = 1;
};

}  // namespace board
