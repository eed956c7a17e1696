#pragma once
// The SDK debugger: one screen that lists every validator and every debug category found among the loaded code
// modules. It opens over whatever is showing, through the navigator, by its key; each opening (and each Show while
// it is already open) finds the classes again, makes a new instance of each and draws it, so what it shows is as
// of that moment. Its element views are below; the content builds their looks and sets their handles.
//
//   devtools::SdkDebugger::Show();   // the cheat panel's "Kelm SDK" page
//
// Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devtools/sdk/DebuggerContracts.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "ui/navigation/Modal.h"

namespace devtools {

class SdkDebugger {
 public:
  static constexpr std::string_view ModalKey = "prefab_modal_sdk_debugger";

  // Opens the debugger, or draws it again when it is already open. Nothing opens without a navigator (before the
  // game scene is up), which is logged.
  static void Show();
  // Shows a text in the debugger's dialog, opening the debugger first when it is not open.
  static void ShowStringInfo(std::string title, std::string content);
};

// The text dialog: a title and a long text that scrolls, over the debugger, with its own close button.
class DialogStringInfo final : public engine::Component {
 public:
  // Set by the look.
  engine::Weak<engine::Text> txtTitle, txtMessage;
  engine::Weak<engine::Button> _closeButton;

  // Shows the dialog; tabs in the text become spaces, as the label cannot draw them.
  void Show(const std::string& title, const std::string& message);
  void Hide();
  bool IsShown() const { return gameObject().ActiveSelf(); }

 private:
  engine::Subscription _close;
};

// One validator's row: its name and whether it holds, checked once when the row is made.
class ValidatorElement final : public engine::Component {
 public:
  static constexpr engine::Color ValidColor{0, 1, 0, 1};
  static constexpr engine::Color InvalidColor{1, 0, 0, 1};
  static constexpr engine::Color WarningColor{1, 0.9215686f, 0.0156863f, 1};
  static constexpr engine::Color NoneColor{1, 1, 1, 1};

  // Set by the look.
  engine::Weak<engine::Text> txtName, txtStatus;

  // Null changes nothing. "Valid" in green when it holds, else "Invalid" in the colour of its level.
  void Set(IValidator* validator);
  // The colour of a failed check: white for None, yellow for Warning, red for Error and any other value.
  static engine::Color LevelColor(EValidatorLevel level);
};

// One value row: a name and a value, shortened when long. A tap shows the whole value in the dialog.
class DebuggerElementField final : public engine::Component {
 public:
  static constexpr size_t LongestShownValue = 20;

  // Set by the look: the labels, and the row's button.
  engine::Weak<engine::Text> title, value;
  engine::Weak<engine::Button> button;

  void Set(std::string title, std::optional<std::string> value);
  // "NULL" for none, the value itself up to LongestShownValue characters, else "Click to show!".
  static std::string ShownValue(const std::optional<std::string>& value);
  // Opens the dialog with the title and the whole value (empty for none).
  void OnClick();

 private:
  std::string _title;
  std::optional<std::string> _value;
  engine::Subscription _click;
};

// A view that only stores a caption and an action: no category shows one.
class DebuggerElementButton final : public engine::Component {
 public:
  engine::Weak<engine::Text> buttonText;
  void Set(std::string title, std::function<void()> onClick) {
    _title = std::move(title);
    _onClick = std::move(onClick);
  }

 private:
  std::string _title;
  std::function<void()> _onClick;
};

// A choice among the values of an enumeration, by their names: no category shows one. An enumeration is given by
// its values' names and numbers, in declaration order.
class DebuggerElementEnum final : public engine::Component {
 public:
  struct EnumValue {
    std::string name;
    int64_t value = 0;
  };
  struct Selected {
    std::vector<EnumValue> values;  // all the enumeration's values
    int64_t value = 0;              // the one chosen
  };
  engine::Weak<engine::Text> selectedName;

  // None changes nothing; otherwise lists every value and selects the given one when it is among them.
  void Init(std::optional<Selected> enumValue);
  // Shows the name of the value at `index`; an index outside the list changes nothing.
  void Dropdown_IndexChanged(int index);
  // The selected value, or none without values or with the selection outside the list.
  std::optional<EnumValue> GetSelectedEnum() const;
  const std::vector<std::string>& Options() const { return _options; }
  int SelectedIndex() const { return _selected; }

 private:
  std::vector<EnumValue> _enumValues;
  std::vector<std::string> _options;
  int _selected = -1;
};

// One category: its name, its value rows and its buttons, drawn anew on each draw and each time it is enabled.
// It sits on its own page, chosen by its tab.
class DebuggerCategoryGroup final : public engine::Component {
 public:
  // Set by the look: the name labels (on the page and on its tab), the parents of the rows and of the buttons,
  // how to add a value row or a button, and the tab that shows the page.
  engine::Weak<engine::Text> txtCategoryName, txtTabName;
  engine::Weak<engine::GameObject> grid, buttonGrid;
  std::function<DebuggerElementField&(engine::GameObject& parent)> debuggerElementField;
  std::function<engine::Button&(engine::GameObject& parent, const std::string& caption)> btnPrefab;
  engine::Weak<engine::Toggle> tab;

  void Set(std::shared_ptr<IDebuggerCategory> category);
  // Reads the category's name, fields, object fields and buttons now and makes their rows.
  void DrawDebugger();
  IDebuggerCategory* Category() const { return _category.get(); }
  // The page's own name in button ids: the category's name without blanks.
  static std::string IdOf(std::string_view caption);

 protected:
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void ClearRows();
  std::shared_ptr<IDebuggerCategory> _category;
  std::vector<engine::Weak<engine::GameObject>> _dynamicElements;
  engine::SubscriptionBag _clicks;
  engine::Subscription _tabChanged;
};

// The debugger's screen.
class CanvasSdkDebugger final : public ui::Modal<ui::ModalData> {
 public:
  // Set by the look: how to add a validator row and a category (its page and its tab), the parents of the rows,
  // pages and tabs, the dialog and the close button.
  std::function<ValidatorElement&(engine::GameObject& parent)> elementPrefab;
  std::function<DebuggerCategoryGroup&(engine::GameObject& parent)> debuggerElementPrefab;
  engine::Weak<engine::GameObject> validationGrid, categoryGrid, categoryTabs;
  engine::Weak<DialogStringInfo> dialogStringInfo;
  engine::Weak<engine::Button> _closeButton;

  static void ShowVisualizer() { SdkDebugger::Show(); }
  static void ShowStringInfo(std::string title, std::string content) {
    SdkDebugger::ShowStringInfo(std::move(title), std::move(content));
  }
  // The open debugger, or null.
  static CanvasSdkDebugger* Current();

  // Finds the validators and categories again and draws them.
  void Rebuild();
  void PrivateShowStringInfo(const std::string& title, const std::string& content);
  void TestShowStringInfo() {
    PrivateShowStringInfo("Test Title", "This is a test content for the string info dialog.");
  }

  const std::vector<std::shared_ptr<IValidator>>& Validators() const { return _validators; }
  const std::vector<std::shared_ptr<IDebuggerCategory>>& Categories() const { return _categories; }
  // Shows the page of the category at `index` (the first after every rebuild).
  void SelectCategory(size_t index);

 protected:
  engine::Task<> Initialize(std::shared_ptr<ui::ModalData> data) override;
  engine::Task<> Cleanup() override;
  void OnDestroy() override;

 private:
  std::vector<std::shared_ptr<IValidator>> _validators;
  std::vector<std::shared_ptr<IDebuggerCategory>> _categories;
  std::vector<engine::Weak<DebuggerCategoryGroup>> _groups;
  engine::Subscription _close;
};

// Destroys every child of `parent` now as far as anyone can see: each is hidden at once and freed at the end of
// the frame. From the last to the first.
void DestroyChildren(engine::GameObject& parent);

}  // namespace devtools
