/*
 * Moves modals and screens on and off two container layers. An operation waits for rest, then
 * holds _isLoading through a LoadingScope until it ends, and later operations wait on that flag.
 * The void methods start such a task with Run and return at once, while the Task methods can be
 * awaited. Initialize finds the layers, adopts the root screen and ties the navigator to the scene
 * and level events.
 */
#include "ui/navigation/ScreenNavigator.h"

#include "core/scene/SceneManager.h"

#include <algorithm>

#include "engine/async/Scheduler.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "flow/GameEventDispatcher.h"
#include "ui/navigation/Modal.h"
#include "ui/navigation/Screen.h"

namespace ui {

using engine::Task;
using engine::Weak;
using engine::Window;
using engine::WindowContainer;

namespace {

// Compares by prefix: the key "prefab_modal_settings" also matches an object whose name adds a
// suffix to it. A key that begins another key therefore matches both, and an empty key matches any
// live window.
bool StartsWith(const Window* window, std::string_view key) {
  return window && !window->IsDestroying() && window->gameObject().Name().starts_with(key);
}

// With a holder only its descendants are searched, and a miss gives null without falling back to
// the search by name alone.
WindowContainer* FindLayer(engine::GameObject* holder, std::string_view name) {
  if (!holder) return engine::FindContainer(name);
  std::vector<WindowContainer*> found;
  holder->GetAllInChildren(found);
  for (WindowContainer* container : found)
    if (container->Name() == name) return container;
  return nullptr;
}

}  // namespace

// Holds _isLoading for one operation; whatever ends the operation clears it.
class ScreenNavigator::LoadingScope {
 public:
  explicit LoadingScope(ScreenNavigator& navigator) : _navigator(navigator) { navigator._isLoading = true; }
  // A copy would lower the flag at its own end, while the operation still runs.
  LoadingScope(const LoadingScope&) = delete;
  LoadingScope& operator=(const LoadingScope&) = delete;
  ~LoadingScope() {
    // Runs on a normal end, on an early return and when a push or pop throws. The weak handle
    // covers a navigator destroyed while the operation was under way.
    if (ScreenNavigator* navigator = _navigator.Get()) navigator->_isLoading = false;
  }

 private:
  Weak<ScreenNavigator> _navigator;
};

void ScreenNavigator::Initialize() {
  _isLoading = false;
  _isSceneTransitioned = false;
  _gameplayMechanicTypes = {data::GameplayMechanicType::PointerBlock,
                            data::GameplayMechanicType::LayerBlock,
                            data::GameplayMechanicType::StoneBlock,
                            data::GameplayMechanicType::CarvedBlock,
                            data::GameplayMechanicType::LockedBlock,
                            data::GameplayMechanicType::CombinedBlock,
                            data::GameplayMechanicType::Gate,
                            data::GameplayMechanicType::Bomb,
                            data::GameplayMechanicType::ScrewBlock,
                            data::GameplayMechanicType::ColorfulPath,
                            data::GameplayMechanicType::StoneDoor,
                            data::GameplayMechanicType::MovementBlocker,
                            data::GameplayMechanicType::MultiColorBlock,
                            data::GameplayMechanicType::LimitedBlock,
                            data::GameplayMechanicType::GateLock,
                            data::GameplayMechanicType::TileAds,
                            data::GameplayMechanicType::MoveBasedBomb};
  std::sort(_gameplayMechanicTypes.begin(), _gameplayMechanicTypes.end(),
            [](auto a, auto b) { return int(a) < int(b); });  // distinct values: no ties

  engine::GameObject* holder = containersHolderTransform.Get();
  if (WindowContainer* modals = FindLayer(holder, ModalsContainerName)) _modals = *modals;
  if (WindowContainer* screens = FindLayer(holder, ScreensContainerName)) {
    _screens = *screens;
    // The root screen already sits in the layer; it is set up without a push.
    for (engine::GameObject* child : screens->gameObject().Children()) {
      auto* root = child->Get<ScreenBase>();
      // Only the first ScreenBase that is not yet on a stack is adopted; a child that is already
      // there is passed over, so a repeated Initialize does not adopt it twice.
      if (!root || root->IsOnStack()) continue;
      Run(screens->Adopt(*root, child->Name(), std::make_shared<ScreenData>()));
      break;
    }
  }
  // Dropped before subscribing, so that a repeated Initialize does not leave two handlers for one
  // event.
  _hubHandlers.Clear();
  // A fake reload closes every modal once the screen is covered, so that the next level or the menu opens clean.
  _hubHandlers += core::SceneManager::Instance().covered.Subscribe([this] { PopAllModals(); });
  if (flow::GameEventDispatcher* hub = flow::EventDispatcher()) {
    _hubHandlers += hub->LevelPreloaded.Subscribe([this] { ResetLevelFlow(); });
    _hubHandlers += hub->LevelStarted.Subscribe([this] {
      ResetLevelFlow();
      CheckToShowGameScreenAwaitablePopUps();
    });
    _hubHandlers +=
        hub->LevelResultCalculated.Subscribe([this](data::LevelEndType type) { OnLevelResultCalculated(type); });
    _hubHandlers += hub->GameActionProceeded.Subscribe([this](data::GameActionType action) {
      switch (action) {
        case data::GameActionType::ReplayLevel:
        case data::GameActionType::LoadNextLevel:
        case data::GameActionType::ReviveLevel:
        case data::GameActionType::LoseOfferReviveLevel:
          CancelPendingResult();
          break;
        // Other actions leave a pending result alone, among them ContinueLevel, which closing the
        // level's settings raises.
        default:
          break;
      }
    });
  }
}

void ScreenNavigator::OnDestroy() {
  // The handlers capture this navigator, so they are dropped here, before it goes away.
  _hubHandlers.Clear();
  _levelFlow.reset();
}

// ---- The wait for rest ------------------------------------------------------------------------------------------

Task<> ScreenNavigator::WaitForRest() {
  // At rest this ends without suspending. Otherwise the wait is bound to the destroy token,
  // because its predicate reads a member of the navigator.
  if (!_isLoading) co_return;
  co_await engine::WaitWhile([this] { return _isLoading; }, DestroyToken());
}

// ---- Modals -----------------------------------------------------------------------------------------------------

bool ScreenNavigator::IsOpeningAModal() const {
  WindowContainer* modals = _modals.Get();
  return modals && modals->Top() != nullptr;
}

ModalBase* ScreenNavigator::CurrentModal() const {
  WindowContainer* modals = _modals.Get();
  return modals ? dynamic_cast<ModalBase*>(modals->Top()) : nullptr;
}

// Callers have waited for rest and hold a LoadingScope. This method must not wait itself: it would
// be waiting for the flag of its own caller, which falls only after it returns.
Task<> ScreenNavigator::PushModal(WindowOptions options, std::shared_ptr<ModalData> data) {
  WindowContainer* modals = _modals.Get();
  if (!modals) throw std::runtime_error("the navigator has no modals layer");
  // Copied because options is moved into the push, while the event raised afterwards still needs
  // the key. If the push throws, the event is not raised.
  std::string key = options.key;
  co_await modals->Push(std::move(options), std::move(data));
  modalPushed.Raise(key);
}

Task<> ScreenNavigator::LoadModal(WindowOptions options, std::shared_ptr<ModalData> data) {
  co_await WaitForRest();
  // Tested after the wait, once the earlier operation has settled: a second tap that queued behind
  // the first push finds the modal on top and adds nothing. Only the top counts, so the same modal
  // further down does not prevent a push.
  if (IsOpeningAModal() && StartsWith(_modals->Top(), options.key)) co_return;
  LoadingScope loading(*this);
  co_await PushModal(std::move(options), std::move(data));
}

Task<> ScreenNavigator::LoadSingleModal(WindowOptions options, std::shared_ptr<ModalData> data) {
  co_await WaitForRest();
  // One scope covers the pops and the push, so that an operation waiting for rest does not slip in
  // between them.
  LoadingScope loading(*this);
  while (IsOpeningAModal()) co_await _modals->Pop(false);
  co_await PushModal(std::move(options), std::move(data));
}

Task<> ScreenNavigator::PopModal(ModalBase* modal, bool playAnimation) {
  // The flag travels beside the weak handle because the handle empties when its modal dies. Empty
  // with the flag true means that this modal is gone and nothing is popped; the flag false means
  // whichever modal is on top.
  return PopModalWeak(modal ? Weak<ModalBase>(*modal) : Weak<ModalBase>(), modal != nullptr, playAnimation);
}

Task<> ScreenNavigator::PopModalWeak(Weak<ModalBase> modal, bool given, bool playAnimation) {
  // A modal that has already left the stack (popped, destroyed, back in its pool) asks for nothing: popping the
  // current modal in its place would close another one.
  auto leftStack = [&modal, this] {
    ModalBase* m = modal.Get();
    return !m || m->IsDestroying() || !m->IsOnStack() || m->Container() != _modals.Get();
  };
  co_await WaitForRest();
  if (!IsOpeningAModal()) co_return;
  if (given) {
    if (leftStack()) co_return;
    // Above others: it closes once they have gone by other means.
    while (_modals->Top() != modal.Get()) {
      // Waits frame by frame without raising _isLoading, so that the operations that remove the
      // modals above can run. For example, closing the settings while the gift-code modal lies
      // over them takes effect only after that one has gone.
      co_await engine::NextFrame(engine::FramePhase::Update, DestroyToken());
      if (leftStack()) co_return;
    }
    // The modal is on top now, but the operation that uncovered it may still be running. After
    // this wait the stack may have changed again, hence the second check before the pop.
    co_await WaitForRest();
    if (leftStack() || _modals->Top() != modal.Get()) co_return;
  }
  LoadingScope loading(*this);
  co_await _modals->Pop(playAnimation);
}

void ScreenNavigator::ClosePopModal(ModalBase& modal, bool playAnimation) {
  // The task gets a weak handle, since the modal may be destroyed while the close is still waiting
  // its turn.
  Run(PopModalWeak(Weak<ModalBase>(modal), true, playAnimation));
}

Task<> ScreenNavigator::PopAllModalsNow() {
  co_await WaitForRest();
  LoadingScope loading(*this);
  while (IsOpeningAModal()) co_await _modals->Pop(false);
}

void ScreenNavigator::PopTopmostModal() { Run(PopModalWeak({}, false, false)); }

void ScreenNavigator::PopAllModals() {
  // The fake scene loader calls this when it switches between menu and level: what waited for the old context
  // goes with it.
  CancelPendingResult();
  Run(PopAllModalsNow());
}

Task<> ScreenNavigator::PopAllAbove(Weak<ModalBase> modal) {
  if (!modal || !modal->IsOnStack()) co_return;
  co_await WaitForRest();
  LoadingScope loading(*this);
  // The handle and the stack are tested again before each pop, because the modal may leave during
  // one. Without that test no top would ever match it, and the loop would empty the whole layer.
  while (modal && modal->IsOnStack() && IsOpeningAModal() && _modals->Top() != modal.Get())
    co_await _modals->Pop(false);
}

void ScreenNavigator::PopAllAboveModals(ModalBase& modal) { Run(PopAllAbove(Weak<ModalBase>(modal))); }

// ---- Screens ----------------------------------------------------------------------------------------------------

bool ScreenNavigator::IsOpeningMoreThanAScreen() const {
  WindowContainer* screens = _screens.Get();
  // The root screen counts as one, so a count of 1 leaves nothing to pop. PopScreen and
  // PopToRootScreen rely on this to keep the root.
  return screens && screens->Count() > 1;
}

bool ScreenNavigator::IsShowingModal(std::string_view name) const {
  WindowContainer* modals = _modals.Get();
  if (!modals) return false;
  // Looks through the whole stack, so a modal covered by others counts as showing too.
  for (const Weak<Window>& w : modals->Windows())
    if (StartsWith(w.Get(), name)) return true;
  return false;
}

bool ScreenNavigator::IsShowingScreen(std::string_view name) const {
  WindowContainer* screens = _screens.Get();
  if (!screens) return false;
  for (const Weak<Window>& w : screens->Windows())
    if (StartsWith(w.Get(), name)) return true;
  return false;
}

bool ScreenNavigator::IsShowingOnlyScreen(std::string_view name) const {
  WindowContainer* screens = _screens.Get();
  // A screen covered by any modal does not count, nor does one that lies under another screen.
  return !IsOpeningAModal() && screens && screens->Count() > 0 && StartsWith(screens->Top(), name);
}

Task<> ScreenNavigator::LoadScreen(WindowOptions options, std::shared_ptr<ScreenData> data) {
  co_await WaitForRest();
  WindowContainer* screens = _screens.Get();
  // When the screen is already on top this returns before the loop below, so the modals over it
  // stay open.
  if (!screens || StartsWith(screens->Top(), options.key)) co_return;
  LoadingScope loading(*this);
  while (IsOpeningAModal()) co_await _modals->Pop(false);
  co_await screens->Push(std::move(options), std::move(data));
}

Task<> ScreenNavigator::PopScreen(bool playAnimation) {
  co_await WaitForRest();
  // Tested after the wait, because the operation before this one may have popped the last screen
  // above the root.
  if (!IsOpeningMoreThanAScreen()) co_return;
  LoadingScope loading(*this);
  co_await _screens->Pop(playAnimation);
}

void ScreenNavigator::ClosePopScreen(bool playAnimation) { Run(PopScreen(playAnimation)); }

Task<> ScreenNavigator::PopToRootScreen() {
  co_await WaitForRest();
  // Modals go before screens, all without animation. With three screens on the stack the second
  // loop pops twice and stops at the root.
  LoadingScope loading(*this);
  while (IsOpeningAModal()) co_await _modals->Pop(false);
  while (IsOpeningMoreThanAScreen()) co_await _screens->Pop(false);
}

// ---- Other ------------------------------------------------------------------------------------------------------

void ScreenNavigator::StartWait() {
  if (engine::GameObject* wait = _waitScreen.Get()) wait->SetActive(true);
}

void ScreenNavigator::StopWait() {
  if (engine::GameObject* wait = _waitScreen.Get()) wait->SetActive(false);
}

void ScreenNavigator::OnTriggerChangeScene() {
  _isLoading = false;
  _isSceneTransitioned = true;
}

Task<> ScreenNavigator::CallBackKeyOperationAsync() {
  _isBackKeyOperated = true;
  // The destructor of this local lowers the flag however the coroutine ends, an exception
  // included, and does nothing if the navigator has gone by then.
  struct Clear {
    Weak<ScreenNavigator> navigator;
    ~Clear() {
      if (ScreenNavigator* n = navigator.Get()) n->_isBackKeyOperated = false;
    }
  } clear{Weak<ScreenNavigator>(*this)};
  // One key press takes back one step: the top modal if there is one, otherwise the top screen.
  // With only the root showing nothing is popped.
  if (IsOpeningAModal()) {
    co_await PopModalWeak({}, false, false);
  } else if (IsOpeningMoreThanAScreen()) {
    co_await PopScreen(false);
  }
}

}  // namespace ui
