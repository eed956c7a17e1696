/*
 * Opens the debugger modal over the game's screens, or redraws the one already open, and fills it
 * with validator rows and category pages. A request goes to the debugger held in the per-runtime
 * slot; without one, the navigator loads the modal, whose Initialize puts itself in the slot,
 * rebuilds and then shows a dialog that was waiting. Rebuild makes new instances of the classes,
 * and each page reads its own category when it draws. The views reach their labels and parents
 * through weak handles and skip those that are unset. A tap on a value row comes back through
 * SdkDebugger::ShowStringInfo to the dialog of the open debugger.
 */
#include "devtools/sdk/SdkDebugger.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "core/CoreState.h"
#include "core/sdk/SdkLog.h"
#include "devtools/reflection/InterfaceInheritorFinder.h"
#include "devtools/sdk/SdkModules.h"
#include "engine/Runtime.h"
#include "engine/core/Log.h"
#include "ui/navigation/ScreenNavigator.h"

namespace devtools {

namespace {

// The debugger now open, if any, and a dialog asked for before it had opened. Per runtime.
struct DebuggerSlot {
  engine::Weak<CanvasSdkDebugger> open;
  // Holds one title and text at most: a second request before the opening replaces the first, and
  // Initialize takes it out when it shows it.
  std::optional<std::pair<std::string, std::string>> pendingDialog;
};

DebuggerSlot& Slot() { return core::Of<DebuggerSlot>(); }

// Opens the debugger through the navigator, which owns the push; false without one.
bool OpenThroughNavigator() {
  if (!ui::ScreenNavigator::Exists()) {
    engine::LogError("The SDK debugger opens over the game's screens, and there are none yet");
    return false;
  }
  if (!engine::Runtime::Current().world().HasTemplate(SdkDebugger::ModalKey)) {
    engine::LogError("CanvasSdkDebugger prefab not found in Resources folder");
    return false;
  }
  auto& navigator = ui::ScreenNavigator::Instance();
  // The load is handed to the navigator as a task, so true means that the opening was started, not
  // that the debugger is already there.
  navigator.Run(navigator.LoadModal({.key = std::string(SdkDebugger::ModalKey)}));
  return true;
}

// Counts UTF-8 characters by skipping continuation bytes, whose top two bits are 10. "é" is the
// bytes C3 A9: C3 counts, A9 masked with C0 gives 80 and does not, so the result is 1.
size_t Characters(std::string_view text) {
  return size_t(std::count_if(text.begin(), text.end(), [](char c) { return (uint8_t(c) & 0xC0) != 0x80; }));
}

// A category's name for the log; one whose name fails is "?".
std::string SafeName(IDebuggerCategory& category) {
  // WarnFailed calls this from inside catch blocks, where a second exception from Name would leave
  // the handler and end the loop over the categories.
  try {
    return category.Name();
  } catch (const std::exception&) {
    return "?";
  }
}

void WarnFailed(IDebuggerCategory& category, const std::exception& e) {
  core::SdkLog::Warning("Failed to create category element for " + SafeName(category) + ": " + e.what());
}

}  // namespace

// ---- SdkDebugger --------------------------------------------------------------------------------------------------

void SdkDebugger::Show() {
  if (CanvasSdkDebugger* open = CanvasSdkDebugger::Current()) {
    open->Rebuild();
    return;
  }
  OpenThroughNavigator();
}

void SdkDebugger::ShowStringInfo(std::string title, std::string content) {
  if (CanvasSdkDebugger* open = CanvasSdkDebugger::Current()) {
    open->PrivateShowStringInfo(title, content);
    return;
  }
  // Kept first: the opening may run as far as the debugger's set-up before it returns.
  Slot().pendingDialog.emplace(std::move(title), std::move(content));
  // When nothing opens, the text is dropped, or the next successful Show would bring up a dialog
  // nobody asked for then.
  if (!OpenThroughNavigator()) Slot().pendingDialog.reset();
}

void DestroyChildren(engine::GameObject& parent) {
  for (size_t i = parent.ChildCount(); i-- > 0;) {
    // A child stays listed until the end of the frame, so a second rebuild in the same frame meets
    // it again and has to pass over it.
    if (engine::GameObject* child = parent.Child(i); child && !child->IsDestroying()) {
      child->SetActive(false);
      engine::Destroy(*child);
    }
  }
}

// ---- DialogStringInfo ---------------------------------------------------------------------------------------------

void DialogStringInfo::Show(const std::string& title, const std::string& message) {
  // Wired at the first showing: the look sets the handles after it adds the component.
  if (engine::Button* close = _closeButton.Get(); close && !_close.Active())
    _close = close->onClick.Subscribe([this] { Hide(); });
  if (engine::Text* text = txtTitle.Get()) text->text = title;
  if (engine::Text* text = txtMessage.Get()) {
    std::string shown;
    // A tab becomes four spaces whatever its column, so the text is not aligned to tab stops.
    for (char c : message) {
      if (c == '\t')
        shown += "    ";
      else
        shown += c;
    }
    text->text = std::move(shown);
  }
  gameObject().SetActive(true);
}

void DialogStringInfo::Hide() { gameObject().SetActive(false); }

// ---- ValidatorElement ---------------------------------------------------------------------------------------------

void ValidatorElement::Set(IValidator* validator) {
  if (!validator) return;
  if (engine::Text* text = txtName.Get()) text->text = validator->Name();
  // Asked once and kept, so that the word and its colour come from the same answer.
  bool valid = validator->IsValid();
  if (engine::Text* text = txtStatus.Get()) {
    text->text = valid ? "Valid" : "Invalid";
    text->color = valid ? ValidColor : LevelColor(validator->Level());
  }
}

engine::Color ValidatorElement::LevelColor(EValidatorLevel level) {
  switch (level) {
    case EValidatorLevel::None:
      return NoneColor;
    case EValidatorLevel::Warning:
      return WarningColor;
    default:
      return InvalidColor;
  }
}

// ---- DebuggerElementField -----------------------------------------------------------------------------------------

void DebuggerElementField::Set(std::string title, std::optional<std::string> value) {
  // Subscribed on the first Set only, so setting the row again does not make one tap open the
  // dialog twice. The handler reads the title and value at the time of the tap and so follows
  // later changes.
  if (engine::Button* row = button.Get(); row && !_click.Active())
    _click = row->onClick.Subscribe([this] { OnClick(); });
  _title = std::move(title);
  _value = std::move(value);
  if (engine::Text* text = this->title.Get()) text->text = _title;
  if (engine::Text* text = this->value.Get()) text->text = ShownValue(_value);
}

std::string DebuggerElementField::ShownValue(const std::optional<std::string>& value) {
  if (!value) return "NULL";
  // The limit counts characters, not bytes: twenty "é" take 40 bytes and are still shown whole,
  // while a 21st character turns the row into the prompt.
  return Characters(*value) <= LongestShownValue ? *value : "Click to show!";
}

void DebuggerElementField::OnClick() { SdkDebugger::ShowStringInfo(_title, _value.value_or("")); }

// ---- DebuggerElementEnum ------------------------------------------------------------------------------------------

void DebuggerElementEnum::Init(std::optional<Selected> enumValue) {
  if (!enumValue) return;
  _enumValues = std::move(enumValue->values);
  _options.clear();
  for (const EnumValue& value : _enumValues) _options.push_back(value.name);
  // Cleared before the search, so a number that is not in the list leaves no selection, and the
  // label keeps its earlier text. With values 0 and 5, asking for 5 selects index 1; if two names
  // share a number, the first is taken.
  _selected = -1;
  auto found = std::find_if(_enumValues.begin(), _enumValues.end(),
                            [&](const EnumValue& value) { return value.value == enumValue->value; });
  if (found == _enumValues.end()) return;
  _selected = int(found - _enumValues.begin());
  if (engine::Text* text = selectedName.Get()) text->text = found->name;
}

void DebuggerElementEnum::Dropdown_IndexChanged(int index) {
  if (index < 0 || size_t(index) >= _enumValues.size()) return;
  _selected = index;
  if (engine::Text* text = selectedName.Get()) text->text = _enumValues[size_t(index)].name;
}

std::optional<DebuggerElementEnum::EnumValue> DebuggerElementEnum::GetSelectedEnum() const {
  // Init leaves -1 here when it finds no match, which comes out as none.
  if (_selected < 0 || size_t(_selected) >= _enumValues.size()) return std::nullopt;
  return _enumValues[size_t(_selected)];
}

// ---- DebuggerCategoryGroup ----------------------------------------------------------------------------------------

std::string DebuggerCategoryGroup::IdOf(std::string_view caption) {
  // Keeps letters and digits only: "Ad Service 2" gives "AdService2", and a caption with neither
  // gives "Unnamed". Captions that differ only in blanks or punctuation get the same id. The cast
  // is needed because isalnum is undefined for negative char values.
  std::string id;
  for (char c : caption)
    if (std::isalnum(static_cast<unsigned char>(c))) id.push_back(c);
  return id.empty() ? "Unnamed" : id;
}

void DebuggerCategoryGroup::Set(std::shared_ptr<IDebuggerCategory> category) {
  _category = std::move(category);
  if (engine::Toggle* toggle = tab.Get())
    _tabChanged = toggle->valueChanged.Subscribe([this](bool on) { gameObject().SetActive(on); });
  // Drawn last: if the category throws, it is already stored and its tab already wired, so
  // choosing the page later tries again.
  DrawDebugger();
}

void DebuggerCategoryGroup::OnEnable() {
  // A page can be enabled before it has a category, as happens when Rebuild selects the first
  // page. After Set, every enabling reads the category anew.
  if (!_category) return;
  try {
    DrawDebugger();
  } catch (const std::exception& e) {
    WarnFailed(*_category, e);
  }
}

void DebuggerCategoryGroup::OnDestroy() { ClearRows(); }

void DebuggerCategoryGroup::ClearRows() {
  // The click handlers go before their buttons, so a button that is only waiting to be freed can
  // no longer run its action.
  _clicks.Clear();
  for (const auto& element : _dynamicElements)
    if (engine::GameObject* row = element.Get(); row && !row->IsDestroying()) {
      row->SetActive(false);
      engine::Destroy(*row);
    }
  _dynamicElements.clear();
}

void DebuggerCategoryGroup::DrawDebugger() {
  if (!_category) return;
  // Read before the old rows are cleared: if the name itself fails, the page keeps what it showed
  // before.
  std::string name = _category->Name();
  for (const auto* label : {&txtCategoryName, &txtTabName})
    if (engine::Text* text = label->Get()) text->text = name;
  ClearRows();
  // Everything is read before anything is drawn: a getter that fails leaves the page with its name alone.
  std::vector<DebuggerField> fields = _category->Fields();
  std::vector<DebuggerObjectField> objectFields = _category->ObjectFields();
  std::vector<DebuggerButton> buttons = _category->Buttons();
  std::vector<std::pair<std::string, std::optional<std::string>>> rows;
  rows.reserve(fields.size() + objectFields.size());
  for (DebuggerField& field : fields) rows.emplace_back(std::move(field.Name), std::move(field.Value));
  for (DebuggerObjectField& field : objectFields)
    rows.emplace_back(std::move(field.Name), ClassUtility::GetStringDebugData(field.Value));

  engine::GameObject* rowParent = grid.Get();
  if (rowParent && debuggerElementField)
    for (auto& [title, value] : rows) {
      DebuggerElementField& row = debuggerElementField(*rowParent);
      // The name is taken from the title before Set moves the title away.
      row.gameObject().SetName(IdOf(title));
      row.gameObject().SetActive(true);
      // Recorded before Set fills the row, so that ClearRows finds the row even if filling it
      // fails.
      _dynamicElements.emplace_back(row.gameObject());
      row.Set(std::move(title), std::move(value));
    }
  // Without a parent of their own, the buttons go below the value rows in the same grid.
  engine::GameObject* buttonParent = buttonGrid.Get() ? buttonGrid.Get() : rowParent;
  if (buttonParent && btnPrefab)
    for (DebuggerButton& entry : buttons) {
      engine::Button& button = btnPrefab(*buttonParent, entry.Name);
      button.gameObject().SetActive(true);
      _dynamicElements.emplace_back(button.gameObject());
      if (engine::Text* label = button.gameObject().GetInChildren<engine::Text>(true)) label->text = entry.Name;
      // The action is moved into the handler because the list it came from ends with this call,
      // while the button lives on. A button with an empty action does nothing.
      _clicks += button.onClick.Subscribe([action = std::move(entry.Action)] {
        if (action) action();
      });
    }
}

// ---- CanvasSdkDebugger --------------------------------------------------------------------------------------------

CanvasSdkDebugger* CanvasSdkDebugger::Current() { return Slot().open.Get(); }

engine::Task<> CanvasSdkDebugger::Initialize(std::shared_ptr<ui::ModalData> data) {
  co_await Modal::Initialize(std::move(data));
  // Registered before the first drawing, so that a request made from here on reaches this debugger
  // instead of opening another.
  Slot().open = engine::Weak<CanvasSdkDebugger>(this);
  if (engine::Button* close = _closeButton.Get()) _close = close->onClick.Subscribe([this] { Close(true); });
  Rebuild();
  // This has to follow Rebuild, which hides the dialog. The exchange empties the slot first, so
  // the text is shown once.
  if (auto pending = std::exchange(Slot().pendingDialog, std::nullopt))
    PrivateShowStringInfo(pending->first, pending->second);
}

engine::Task<> CanvasSdkDebugger::Cleanup() {
  _close.Reset();
  // Cleared only if the slot still points here, so closing an old debugger cannot unregister a
  // newer one. It comes before the wait, so that a Show during the rest of the clean-up does not
  // redraw a closing screen.
  if (Slot().open.Get() == this) Slot().open = {};
  co_await Modal::Cleanup();
}

void CanvasSdkDebugger::OnDestroy() {
  // Repeats the step from Cleanup for a debugger destroyed without it.
  if (Slot().open.Get() == this) Slot().open = {};
  Modal::OnDestroy();
}

void CanvasSdkDebugger::Rebuild() {
  // The modules must be loaded before the two searches below, which look through them.
  LoadSdkDebuggerModules();
  if (DialogStringInfo* dialog = dialogStringInfo.Get()) dialog->Hide();

  engine::GameObject* validatorParent = validationGrid.Get();
  if (validatorParent) DestroyChildren(*validatorParent);
  _validators = InterfaceInheritorFinder::CreateInstancesOfAllInheritors<IValidator>();
  // The row reads the validator during Set and keeps no pointer to it; the list owns the
  // instances.
  if (validatorParent && elementPrefab)
    for (const auto& validator : _validators) elementPrefab(*validatorParent).Set(validator.get());

  engine::GameObject* categoryParent = categoryGrid.Get();
  if (categoryParent) DestroyChildren(*categoryParent);
  // The tabs sit under a parent of their own, so removing the pages does not remove them.
  if (engine::GameObject* tabs = categoryTabs.Get()) DestroyChildren(*tabs);
  _groups.clear();
  _categories = InterfaceInheritorFinder::CreateInstancesOfAllInheritors<IDebuggerCategory>();
  // Without a place to draw them the categories are still created, and Categories() returns them.
  if (!categoryParent || !debuggerElementPrefab) return;
  // Every page is made first and the first one chosen, so that choosing it draws nothing: each is drawn once, as
  // its category is set.
  std::vector<std::pair<std::shared_ptr<IDebuggerCategory>, engine::Weak<DebuggerCategoryGroup>>> made;
  for (const auto& category : _categories) {
    // Caught per category, so one page that cannot be made does not stop the rest. It gets no
    // entry in the group list: if the second of three fails, the third becomes page 1.
    try {
      DebuggerCategoryGroup& group = debuggerElementPrefab(*categoryParent);
      std::string id = DebuggerCategoryGroup::IdOf(SafeName(*category));
      group.gameObject().SetName(id);
      if (engine::Toggle* tab = group.tab.Get()) tab->gameObject().SetName("Tab" + id);
      made.emplace_back(category, engine::Weak<DebuggerCategoryGroup>(group));
      _groups.emplace_back(group);
    } catch (const std::exception& e) {
      WarnFailed(*category, e);
    }
  }
  SelectCategory(0);
  // Every category is read here, including those on hidden pages.
  for (auto& [category, handle] : made) {
    try {
      if (DebuggerCategoryGroup* group = handle.Get()) group->Set(category);
    } catch (const std::exception& e) {
      WarnFailed(*category, e);
    }
  }
}

void CanvasSdkDebugger::SelectCategory(size_t index) {
  for (size_t i = 0; i < _groups.size(); ++i) {
    DebuggerCategoryGroup* group = _groups[i].Get();
    if (!group) continue;
    bool chosen = i == index;
    // The page is switched directly below, not by the tab's handler, which is not attached until
    // Set. An index past the end hides every page.
    if (engine::Toggle* tab = group->tab.Get()) tab->SetIsOn(chosen, false);
    group->gameObject().SetActive(chosen);
  }
}

void CanvasSdkDebugger::PrivateShowStringInfo(const std::string& title, const std::string& content) {
  if (DialogStringInfo* dialog = dialogStringInfo.Get()) dialog->Show(title, content);
}

}  // namespace devtools
