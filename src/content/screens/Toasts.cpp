/*
 * Builds the text toast's view and plays its motion. Activating the view starts a routine that
 * pops it in, holds it, fades it out and then tells the core toast that it is finishing. The
 * motion runs on unscaled time, so a paused or slowed game doesn't hold a toast on screen.
 */
#include "content/screens/Toasts.h"

#include "content/kit/Kit.h"
#include "core/ui/Toast.h"
#include "engine/async/Scheduler.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace content {

using namespace engine;

namespace {

constexpr Vec2 ToastSize{760, 120};
// One showing lasts 0.22 + 1.6 + 0.35 = 2.17 seconds.
constexpr float PopSeconds = 0.22f, HoldSeconds = 1.6f, FadeSeconds = 0.35f;

// Plays the toast's show-and-hide each time its view is activated, then hands the view back.
class ToastMotion final : public Component {
 protected:
  void OnEnable() override { StartRoutine(Play(*this)); }

 private:
  static Task<> Play(ToastMotion& self) {
    Transform& transform = self.transform();
    CanvasGroup* group = self.gameObject().Get<CanvasGroup>();
    transform.SetLocalScale(0.7f);
    co_await TweenScale(transform, Vec3(1), PopSeconds).SetEase(Ease::OutBack).SetUnscaled().Completion();
    // The token ends the wait if this component is destroyed meanwhile, so the steps below don't
    // run on a dead object.
    co_await Delay(HoldSeconds, TimeKind::Unscaled, self.DestroyToken());
    if (group)
      co_await TweenFloat(1, 0, FadeSeconds, [group](float a) { group->alpha = a; }).SetUnscaled().Completion();
    // Comes last, so the view isn't given back while still fading. Without a group the fade is
    // skipped but this call still happens.
    if (auto* toast = self.gameObject().Get<core::Toast>()) toast->Finishing();
  }
};

void BuildTextToast(GameObject& root) {
  root.GetOrAdd<RectTransform>().Place({0.5f, 0.5f}, {0, 0}, ToastSize);
  root.Add<CanvasGroup>().blocksRaycasts = false;
  auto& toast = root.Add<core::Toast>();
  GameObject& pill = kit::Node(root, "Pill", ToastSize);
  pill.GetOrAdd<RectTransform>().Stretch();
  Image& background = kit::AddSprite(pill, "pill");
  background.color = Color::Hex(0x3A2E5C).WithAlpha(0.92f);
  background.raycastTarget = false;
  Weak<engine::Text> text;
  kit::Label(root, {.text = "", .ink = kit::Ink::Bright, .box = {ToastSize.x - 80, 0}, .out = &text});
  toast.displayText = text;
  // Added after the group and the toast, because Play looks up the group as soon as it starts.
  root.Add<ToastMotion>();
}

}  // namespace

void RegisterToasts(World& world) {
  world.RegisterTemplate(std::string(core::ToastTemplateKey(core::ToastVisualType::Text)), BuildTextToast);
}

}  // namespace content
