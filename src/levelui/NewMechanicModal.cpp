/*
 * Introduces one board mechanic on a card and points at an object that carries it. Initialize
 * picks the mechanic, fills in the texts and picture, then has the placement method look up a
 * target through FindTarget and lay out pointer and card around it. _pointsAtBoard decides what a
 * missing target means: a modal opened for a level closes, one opened without data centres its
 * card. _target and _mirrored are written only when a target is found, so read them only while
 * _hasTarget is true.
 */
#include "levelui/NewMechanicModal.h"

#include <algorithm>

#include "board/box/BlockEntity.h"
#include "board/gate/GridGateEntity.h"
#include "board/grid/GridAdGroupEntity.h"
#include "board/grid/GridEntity.h"
#include "board/grid/GridEntitySlot.h"
#include "data/definitions/FeatureUnlock.h"
#include "data/local/LocalDataManager.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "flow/EntitiesManager.h"
#include "flow/GameDirector.h"
#include "ui/UiServices.h"
#include "util/MathUtility.h"
#include "util/TweenExtensions.h"

namespace levelui {

using data::GameplayMechanicType;

namespace {

// Takes the first match in the order of the entity list, not the nearest one. Null entries and
// boxes being destroyed are skipped, so the pointer isn't set on something about to vanish.
std::optional<engine::Vec3> FirstBox(const flow::EntitiesManager& entities,
                                     const std::function<bool(const board::BlockEntity&)>& carries) {
  for (const board::BlockEntity* box : entities.BlockEntities())
    if (box && !box->IsDestroying() && carries(*box)) return box->transform().Position();
  return std::nullopt;
}

// The same search over the grid's gate entries, with the test made on the gate's model.
std::optional<engine::Vec3> FirstGate(const board::GridEntity& grid,
                                      const std::function<bool(const board::GridGateModel&)>& carries) {
  for (const board::GridEntity::GateEntry& entry : grid.GridGateEntities())
    if (entry.gate && !entry.gate->IsDestroying() && carries(entry.gate->OwnerModel()))
      return entry.gate->transform().Position();
  return std::nullopt;
}

}  // namespace

void MeetMechanicsIntroducedBefore(int level) {
  data::LocalDataManager& local = data::LocalDataManager::Instance();
  // The comparison is strict: for a save that starts at level 10, a mechanic introduced at 9 is
  // marked as met, while one introduced at 10 still gets its card.
  for (data::GameplayMechanicType mechanic : data::AllMechanics)
    if (data::MechanicIntroductionLevel(mechanic) < level) local.SetShowedNewMechanicUnlockedModalBitmask(mechanic);
}

std::optional<engine::Vec3> NewMechanicModal::FindTarget(GameplayMechanicType mechanic) {
  const flow::EntitiesManager* entities = flow::GameDirector::GetEntitiesManager();
  if (!entities) return std::nullopt;
  // The grid may be null. Gate, path and ad lookups then find nothing, while the box lookups still
  // work.
  const board::GridEntity* grid = entities->GridEntity();
  auto box = [&](const std::function<bool(const board::BlockModel&)>& carries) {
    return FirstBox(*entities, [&](const board::BlockEntity& b) { return carries(b.OwnerModel()); });
  };
  auto gate = [&](const std::function<bool(const board::GridGateModel&)>& carries) -> std::optional<engine::Vec3> {
    return grid ? FirstGate(*grid, carries) : std::nullopt;
  };
  // Each case pairs a mechanic with the test that recognises its carrier. A new mechanic without a
  // case ends in the final nullopt, and a modal opened for it by a level closes at once.
  switch (mechanic) {
    case GameplayMechanicType::PointerBlock:
      return box([](const board::BlockModel& m) { return m.MovementDirectionType() != data::DirectionType::Free; });
    case GameplayMechanicType::LayerBlock:
      return box([](const board::BlockModel& m) { return m.HasLayer(); });
    case GameplayMechanicType::StoneBlock:
      return box([](const board::BlockModel& m) { return m.HasIce(); });
    case GameplayMechanicType::CombinedBlock:
      return box([](const board::BlockModel& m) { return m.IsJoinedGroup(); });
    case GameplayMechanicType::Gate:
      return gate([](const board::GridGateModel& m) { return m.HasOpenCloseMechanic; });
    case GameplayMechanicType::Bomb:
      return box([](const board::BlockModel& m) { return m.HasBomb(); });
    case GameplayMechanicType::ScrewBlock:
      return box([](const board::BlockModel& m) { return m.ScrewLockedCount() > 0; });
    case GameplayMechanicType::ColorfulPath:
      // A slot counts as path when its colour value is zero or more; a negative value means it has
      // none.
      if (grid)
        for (const board::GridEntitySlot* slot : grid->GridSlots())
          if (slot && slot->TilePathColorTypeValue() >= 0) return slot->transform().Position();
      return std::nullopt;
    case GameplayMechanicType::StoneDoor:
      return gate([](const board::GridGateModel& m) { return m.HasIce; });
    case GameplayMechanicType::MovementBlocker:
      return box([](const board::BlockModel& m) { return m.hasMovementBlocked; });
    case GameplayMechanicType::MultiColorBlock:
      // This test is on the entity and not on its model, so it calls FirstBox directly instead of
      // going through the box helper.
      return FirstBox(*entities, [](const board::BlockEntity& b) { return b.IsModdedBox(); });
    case GameplayMechanicType::LimitedBlock:
      return box([](const board::BlockModel& m) { return m.IsLimitedLid(); });
    case GameplayMechanicType::GateLock:
      return gate([](const board::GridGateModel& m) { return m.IsLocked; });
    case GameplayMechanicType::TileAds:
      if (grid && !grid->GridAdGroupEntities().empty() && grid->GridAdGroupEntities().front())
        return grid->GridAdGroupEntities().front()->transform().Position();
      return std::nullopt;
    case GameplayMechanicType::MoveBasedBomb:
      return box([](const board::BlockModel& m) { return m.HasMoveBasedBomb(); });
    // These two have no board lookup and so give no target.
    case GameplayMechanicType::CarvedBlock:
    case GameplayMechanicType::LockedBlock:
      break;
  }
  return std::nullopt;
}

engine::Task<> NewMechanicModal::Initialize(std::shared_ptr<NewMechanicModalData> data) {
  // Opened without a mechanic (from a list of every card, say), it introduces the first one on its own card.
  _pointsAtBoard = data != nullptr;
  // Both fields are read from data before the next line moves it away; after that the pointer is
  // empty.
  _mechanic = data ? data->gameplayMechanicType : GameplayMechanicType::PointerBlock;
  co_await AwaitableModal::Initialize(std::move(data));
  auto info = std::find_if(_newMechanicsInfoData.begin(), _newMechanicsInfoData.end(),
                           [&](const NewMechanicInfoData& entry) { return entry.mechanicType == _mechanic; });
  bool known = info != _newMechanicsInfoData.end();
  // A mechanic missing from the list blanks both texts, so the labels don't keep the words of the
  // template or of an earlier opening.
  if (engine::Text* text = _instructionText.Get()) text->text = known ? info->mechanicInstruction : std::string();
  if (engine::Text* name = _mechanicNameText.Get()) name->text = known ? info->mechanicName : std::string();
  if (engine::GameObject* slot = _pictureSlot.Get()) {
    // Walks a copy of the child list, since destroying children may change the list being walked.
    // The old picture goes first so that a second opening doesn't stack two.
    for (engine::GameObject* child : std::vector<engine::GameObject*>(slot->Children().begin(), slot->Children().end()))
      engine::Destroy(*child);
    if (buildPicture) buildPicture(*slot, _mechanic);
  }
  _clicks.Clear();
  Weak<NewMechanicModal> self(*this);
  if (engine::Button* b = _tapToContinueButton.Get())
    _clicks += b->onClick.Subscribe([self] {
      if (NewMechanicModal* modal = self.Get()) modal->OnClickTapToContinueButton();
    });
  ui::UiServices::Current().PlaySound("sfx_new_mechanic_unlock");
  // Comes last because it needs _mechanic and _pointsAtBoard, and because it may close the modal
  // while it is still being initialized.
  UpdateBubbleTutorialPivotPositionToTheTargetIntruction();
}

engine::Task<> NewMechanicModal::Cleanup() {
  _clicks.Clear();
  co_await AwaitableModal::Cleanup();
}

void NewMechanicModal::UpdateBubbleTutorialPivotPositionToTheTargetIntruction() {
  std::optional<engine::Vec3> world = FindTarget(_mechanic);
  const engine::Canvas* canvas = gameObject().GetInParent<engine::Canvas>();
  // Pointing needs all four: a level's request, a carrier on the board, a canvas to convert into
  // and a main camera. If one is missing the pointer is hidden.
  _hasTarget = _pointsAtBoard && world.has_value() && canvas && util::MainCamera();
  if (engine::GameObject* holder = _instructionBubbleHolder.Get()) holder->SetActive(_hasTarget);
  if (!_hasTarget && !_pointsAtBoard) {
    if (engine::GameObject* panel = _instructionPanel.Get())
      if (auto* rect = panel->Get<engine::RectTransform>()) rect->anchoredPosition = {0, 0};
    return;
  }
  // Reached only when a level asked for the mechanic; the case without data has returned above.
  if (!_hasTarget) {
    Close(true);
    return;
  }
  // From here _hasTarget is true, so both canvas and world can be dereferenced.
  engine::Vec3 p = util::WorldToCanvasPosition(*canvas, *world, nullptr);
  _target = {p.x, p.y};
  // Positions are measured from the canvas centre, so a negative x is the left half. A target at x
  // = -200 puts the pointer at -83, one at 200 puts it at 83; at exactly 0 it goes left, to -117.
  _mirrored = p.x < 0;
  if (engine::GameObject* holder = _instructionBubbleHolder.Get())
    if (auto* rect = holder->Get<engine::RectTransform>())
      rect->anchoredPosition = {p.x + (_mirrored ? BubbleSideOffset : -BubbleSideOffset), p.y + BubbleRaise};
  // The picture is flipped by a negative x scale, so one drawing serves both sides.
  if (engine::GameObject* bubble = _instructionBubble.Get())
    bubble->transform().SetLocalScale(engine::Vec3(_mirrored ? -1.0f : 1.0f, 1, 1));
  // The card goes to the half of the screen away from the target, kept inside the canvas.
  if (engine::GameObject* panel = _instructionPanel.Get())
    if (auto* rect = panel->Get<engine::RectTransform>()) {
      // The ribbon stands above the card's top edge.
      float half = canvas->Size().y * 0.5f;
      // How far the card's centre may move from the middle: with a canvas 1920 high and a card of
      // 600, 960 - 300 - 110 = 550. The floor of zero keeps the clamp's lower bound from passing
      // its upper one, which std::clamp does not allow.
      float room = std::max(0.0f, half - rect->sizeDelta.y * 0.5f - 110);
      // Leaves 260 between the target and the card's near edge. With a card of 600, a target at y
      // = 400 gives -160; one at 0 counts as the lower half and gives 560, which a room of 550
      // cuts to 550.
      float y = p.y > 0 ? p.y - 260 - rect->sizeDelta.y * 0.5f : p.y + 260 + rect->sizeDelta.y * 0.5f;
      rect->anchoredPosition = {0, std::clamp(y, -room, room)};
    }
}

}  // namespace levelui
