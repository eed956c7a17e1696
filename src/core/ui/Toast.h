#pragma once
// Toasts: short text messages shown over the game (a purchase's result, a tap on a locked booster). Views are
// pooled per visual kind: the template is made by key on first use, idle views are reused, and a view goes back
// to its pool when its own show-and-hide animation calls Finishing. Several toasts can show at once.
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Singleton.h"

namespace engine {
class Text;
}

namespace core {

enum class ToastVisualType { Text = 1, QuestComplete = 2 };

// The template key of a toast kind's view.
std::string_view ToastTemplateKey(ToastVisualType type);

// A toast view, on the root of the toast template. The template's animation starts when the view is
// activated and calls Finishing when it ends.
class Toast final : public engine::Component {
 public:
  engine::Weak<engine::Text> displayText;  // set by the template

  // Shows the message: full alpha, placed at `position` and drawn above earlier toasts there.
  void Init(std::string_view message, ToastVisualType type, engine::GameObject& position,
            std::function<void(Toast&)> onEnd);
  // Tells the owner the toast has ended, then hides the view.
  void Finishing();
  ToastVisualType VisualType() const { return _type; }

 private:
  std::function<void(Toast&)> _onEnd;
  ToastVisualType _type = ToastVisualType::Text;
};

class ToastManager final : public SceneSingleton<ToastManager> {
 public:
  engine::Weak<engine::GameObject> textPosition;           // where text toasts appear; set by the scene
  engine::Weak<engine::GameObject> questCompletePosition;  // where quest toasts appear

  // Starts showing a text toast and returns at once. When the template cannot be made, nothing shows and the
  // failure is logged; the next call tries again.
  void Show(std::string message);
  void ShowQuestCompleted(std::string message);
  // The end callback of every toast: the view joins the idle views of its kind.
  void ReturnPool(Toast& toast);
  // Idle views of a kind (for tests and the debug panel).
  size_t IdleCount(ToastVisualType type) const;
  // The messages shown since the last call, oldest first (the latest 32 at most), for the test driver.
  std::vector<std::string> TakeShownMessages() { return std::exchange(_shown, {}); }

 private:
  struct Queue {
    ToastVisualType type;
    std::deque<engine::Weak<Toast>> idle;
  };
  static engine::Task<> ShowAsync(engine::Weak<ToastManager> self, std::string message, ToastVisualType type);
  Queue* Find(ToastVisualType type);
  Toast* MakeView(ToastVisualType type);
  std::vector<Queue> _queues;
  std::vector<std::string> _shown;
};

}  // namespace core
