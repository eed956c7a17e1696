/*
 * Carries a booster from its start to the cleared box. The handlers set the input mode, spend the
 * booster and spawn an operation; the operation awaits the board's show, lets ResolveHit decide
 * what the hit does, then raises the stop action. A box without protection goes on to ClearBlock,
 * which fills it from the gates and removes it. The box can start to leave while a show or a fill
 * is awaited, so IsLeaving is asked again after both. The box wrappers must stay valid until the
 * operation ends.
 */
#include "flow/BoardBoosters.h"

#include <algorithm>

#include "core/ui/Toast.h"
#include "data/analytics/AnalyticsTracker.h"
#include "data/local/LocalDataManager.h"
#include "data/records/DataManager.h"
#include "engine/async/Scheduler.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "flow/GameDirector.h"
#include "flow/GameEventDispatcher.h"

namespace flow {
namespace {

using Record = data::BoosterTrackRecord;

// Takes a pointer so that null entries fail too and it can serve as the predicate of find_if.
bool IsTarget(const BoosterBox* box) { return box && !box->IsMovementBlocked() && !box->IsLeaving(); }

void SpendBooster(data::ResourceType resource, Record::BOOSTER_NAME name) {
  data::DataManager::Transitioned().HasUsedBoosterInLevel = true;
  data::LocalDataManager::Instance().RemoveResource(resource, 1, data::ResourceSpendSourceType::UseBooster, true, true);
  Record record;
  record.placement = Record::PLACEMENT::_gameplay;
  record.action_type = Record::ACTION_TYPE::_action;
  record.value = 1;
  record.action_name = Record::ACTION_NAME::_out;
  record.booster_name = name;
  // Without a director the record goes out with its default duration and progress.
  if (GameDirector::Exists()) {
    record.duration = GameDirector::Instance().GetLevelPlayDuration();
    record.progress = GameDirector::Instance().GetLevelBlocksClearedProgress();
  }
  data::Tracker::LogEvent(record);
}

// Raises the stop one frame later, so that the screens have shown the booster's start before they see its end.
engine::Task<> RaiseStopNextFrame(engine::CancellationToken token) {
  co_await engine::NextFrame(engine::FramePhase::Update, token);
  if (GameEventDispatcher* hub = EventDispatcher())
    hub->GameActionProceeded.Raise(data::GameActionType::StoppedBombBooster);
}

}  // namespace

// The action comes as an int because the header does not name data::GameActionType.
void BoardBoosters::RaiseAction(int action) { RaiseGameAction(data::GameActionType(action)); }

// Spends nothing: the hammer is paid for in HammerTap, so arming and then stopping it costs no
// booster.
void BoardBoosters::HandleOnHammerBoosterStarted() {
  _board->ResetSelectedBlockEntity();
  _board->SetUpGridHandlingType(GridHandlingType::Hammer);
  _board->FadeBackground(true);
  for (BoosterBox* box : _board->Boxes())
    if (box) box->SetHighlightVisibilityOnBoosterUsage(true);
}

void BoardBoosters::HammerTap(BoosterBox& box, engine::Vec3 position) {
  // A tap on a blocked or leaving box changes nothing: the hammer stays armed and unspent.
  if (!IsTarget(&box)) return;
  SpendBooster(data::ResourceType::HammerBooster, Record::BOOSTER_NAME::_hammer);
  // Leaves Hammer mode before the swing starts, so that a second tap during it is not taken as
  // another hammer.
  _board->SetUpGridHandlingType(GridHandlingType::None);
  engine::Spawn(RunOperationOnHammeredBlockEntityAsync(box, engine::Vec3(position.x, position.y, 0)), _token);
}

void BoardBoosters::HandleOnBombBoosterStarted() {
  _board->SetUpGridHandlingType(GridHandlingType::Bomb);
  _board->FadeBackground(true);
  std::vector<BoosterBox*> boxes = _board->Boxes();
  BoosterBox* target = nullptr;
  if (!boxes.empty()) {
    // The upper bound has to be exclusive: five boxes give an index from 0 to 4.
    target = boxes[size_t(_board->Random().Range(0, int(boxes.size())))];
    if (!IsTarget(target)) {
      auto first = std::find_if(boxes.begin(), boxes.end(), IsTarget);
      // A bad draw is not repeated; the first fitting box in list order is taken. With A blocked,
      // B free and C leaving, drawing A or C both end at B.
      target = first == boxes.end() ? nullptr : *first;
    }
  }
  if (!target) {
    engine::Spawn(RaiseStopNextFrame(_token), _token);
    return;
  }
  // The aim point is fixed now. If the box moves during the fall, the bomb still lands there, but
  // the hit goes to the box.
  engine::Spawn(RunOperationOnBombedBlockEntityAsync(*target, target->Position()), _token);
  SpendBooster(data::ResourceType::BombBooster, Record::BOOSTER_NAME::_bomb);
}

void BoardBoosters::HandleOnBoosterStopped() {
  _board->SetUpGridHandlingType(GridHandlingType::Normal);
  _board->FadeBackground(false);
}

engine::Task<> BoardBoosters::RunOperationOnHammeredBlockEntityAsync(BoosterBox& box, engine::Vec3 position) {
  RaiseAction(int(data::GameActionType::OnBlockHammered));
  co_await _board->PlayHammerSwing(box, position, _token);
  // The box may have filled and started to leave during the swing; it is then not hit again.
  if (!box.IsLeaving()) co_await ResolveHit(box, BoosterHit::Hammer);
  // Raised even when the box left during the swing and was not hit. The input mode is not touched
  // here, since HammerTap has already set None.
  RaiseAction(int(data::GameActionType::StoppedHammerBooster));
}

engine::Task<> BoardBoosters::RunOperationOnBombedBlockEntityAsync(BoosterBox& box, engine::Vec3 position) {
  co_await _board->PlayBombDrop(position, _token);
  if (!box.IsLeaving()) co_await ResolveHit(box, BoosterHit::Bomb);
  // Set before the stop is raised: the other way round it would overwrite the Normal mode a
  // listener may set on the stop.
  _board->SetUpGridHandlingType(GridHandlingType::None);
  RaiseAction(int(data::GameActionType::StoppedBombBooster));
}

// Spends nothing itself. It counts as a bomb hit and ends with the bomb's stop action.
engine::Task<> BoardBoosters::RunOperationOnRocketedBlockEntityAsync(BoosterBox& box, engine::Vec3 position) {
  co_await _board->PlayRocketFlight(position, _token);
  if (!box.IsLeaving()) co_await ResolveHit(box, BoosterHit::Bomb);
  _board->SetUpGridHandlingType(GridHandlingType::None);
  RaiseAction(int(data::GameActionType::StoppedBombBooster));
}

engine::Task<> BoardBoosters::ResolveHit(BoosterBox& box, BoosterHit kind) {
  // A box on its way off the board was cleared already: hitting it again would remove it twice.
  if (box.IsLeaving()) co_return;
  BlockGetHammeredData hit = box.GetHammered();
  if (hit.hasHammeredOnLockedBlock) {
    std::vector<BoosterBox*> boxes = _board->Boxes();
    // Shuffles a copy, so the level's own box order stays. The first covered key found afterwards
    // is then a random one.
    _board->Random().Shuffle(std::span<BoosterBox*>(boxes));
    for (BoosterBox* keyBox : boxes)
      if (keyBox && keyBox->IsKey() && keyBox->StillHasKeyCovered()) {
        // One lock went without its key, so one key goes too.
        keyBox->ClearCoveredKey();
        break;
      }
    co_return;
  }
  if (hit.hasHammeredOnScrewLockedBlock) {
    for (BoosterBox* driverBox : _board->Boxes())
      if (driverBox && driverBox->IsScrewdriver() && driverBox->StillHasScrewdriverCovered() &&
          driverBox->ScrewdriverId() == hit.hammeredScrewLockedBlockScrewdriverId) {
        driverBox->ClearCoveredScrewdriver();
        break;
      }
    co_return;
  }
  // The hit was used up on the ice or the bomb; the box stays on the board unfilled.
  if (hit.hasHammeredOnIceBlock || hit.hasHammeredOnBombBlock) co_return;
  co_await ClearBlock(box, kind);
}

BoosterGate* BoardBoosters::FindGateEntityMatchTheBoxAndTheId(int colorId) {
  for (BoosterGate* gate : _board->Gates())
    if (gate && gate->CountColorOnGate(colorId) > 0) return gate;
  return nullptr;
}

engine::Task<std::vector<BoosterCup*>> BoardBoosters::FillFromGates(BoosterBox& box, BoosterHit kind) {
  std::vector<BoosterCup*> cups;
  while (!box.IsFull()) {
    size_t before = cups.size();
    std::vector<int> colors;
    // An id of 0 or more is the one colour of the whole box. Below 0 the two segments are asked:
    // with segment 0 full and segment 1 of colour 5, only 5 is sought.
    if (int id = box.CurrentMatchedGateId(); id >= 0) {
      colors.push_back(id);
    } else {
      for (int segment : {0, 1})
        if (!box.IsSegmentFull(segment)) colors.push_back(box.GetSegmentColor(segment));
    }
    bool missingGate = false;
    for (int color : colors) {
      BoosterGate* gate = FindGateEntityMatchTheBoxAndTheId(color);
      if (!gate) {
        engine::LogError("No gate holds the colour {} that a boosted box still needs", color);
        if (kind == BoosterHit::Hammer) core::ToastManager::Instance().Show("Not enough cups to fill this box");
        missingGate = true;
        // Ends the pass, so a second colour is not tried after the first one has no gate.
        break;
      }
      co_await gate->FillTheBlock(box, cups, _token);
    }
    // A pass that moved no cup would repeat for ever: the gates have nothing more for this box.
    if (missingGate || cups.size() == before) break;
  }
  // Also returns the cups of an unfinished fill; ClearBlock then removes the box all the same.
  co_return cups;
}

engine::Task<> BoardBoosters::ClearBlock(BoosterBox& box, BoosterHit kind) {
  std::vector<BoosterCup*> cups = co_await FillFromGates(box, kind);
  // The fill itself may have sent the box off. Its cups still have to be broken and disposed of
  // below.
  if (!box.IsLeaving()) {
    if (kind == BoosterHit::Hammer) {
      BoosterBoard* board = _board;
      engine::Vec3 where = box.Position();
      // The callback may run after this coroutine has gone on, so it holds copies of the board
      // pointer and position and not the box.
      box.RemoveBlock(false, [board, where] { board->PlayBoxBreak(engine::Vec3(where.x, where.y, where.z - 1)); });
    } else {
      box.RemoveBlock(true, nullptr);
    }
  }
  for (BoosterCup* cup : cups) engine::Spawn(cup->CupBreak(_token), _token);
  // The breaks run side by side and are not awaited; this fixed wait gives them 1.5 seconds of
  // scaled time before the cups are disposed of.
  co_await engine::Delay(1.5f, engine::TimeKind::Scaled, _token);
  for (BoosterCup* cup : cups) cup->Dispose();
  // Comes after the disposal, so the queues are laid out without the used cups.
  for (BoosterGate* gate : _board->Gates())
    if (gate) gate->Rearrange(_token);
  co_await engine::Delay(0.2f, engine::TimeKind::Scaled, _token);
}

}  // namespace flow
