#pragma once
// The developer panel: pages of values and commands, drawn over everything by an immediate-mode toolkit. Its
// owners describe each page with an explicit list of fields and commands (there is no run-time reflection); the
// panel lists the pages on its home screen, shows one page at a time with a way back and a way out, and writes
// edited values straight into the fields' owners.
//
// While shown it covers the screen and takes every pointer, wheel, key and text event before the rest of the
// game (a press that began before it showed still ends where it began). It builds its frame in the Update phase
// and runs the commands pressed in that frame right after, outside the toolkit's frame, so a command may show
// or hide the panel, add or remove pages, or load a level. Draw it with DebugPanelOverlay.
//
// Its toolkit state is made on the first Show, so a game that never opens the panel never starts it. Main thread
// only; one panel per runtime.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/Runtime.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine {

class Input;
class UiSystem;

using DebugValue = std::variant<int32_t, float, bool, std::string>;

// One named value of an enumeration, for a field picked from a list.
struct DebugChoice {
  std::string name;
  int32_t value = 0;
};

// One value of a page. `read` gives its current value; `write` (empty: shown, not edited) stores an edit, with
// a value of the same alternative. With choices, the value is an int32_t picked among them.
struct DebugField {
  std::string label;
  std::function<DebugValue()> read;
  std::function<void(const DebugValue&)> write;
  std::vector<DebugChoice> choices;
};

// Fields bound to a member of the page's owner, which must outlive the page.
DebugField IntField(std::string label, int32_t& value);
DebugField FloatField(std::string label, float& value);
DebugField BoolField(std::string label, bool& value);
// A text shown as it is; the panel does not edit it.
DebugField TextField(std::string label, const std::string& value);
// An enumeration picked from `choices` (name and value of each).
template <class E>
DebugField ChoiceField(std::string label, E& value, const std::vector<std::pair<std::string, E>>& choices) {
  DebugField field;
  field.label = std::move(label);
  field.read = [&value] { return DebugValue(int32_t(value)); };
  field.write = [&value](const DebugValue& v) {
    if (auto* number = std::get_if<int32_t>(&v)) value = E(*number);
  };
  for (const auto& [name, choice] : choices) field.choices.push_back({name, int32_t(choice)});
  return field;
}

// A button of a page.
struct DebugCommand {
  std::string label;
  std::function<void()> run;
};

struct DebugPage {
  std::string title;
  std::vector<DebugField> fields;
  std::vector<DebugCommand> commands;
};

// A control the panel drew in its last frame, for the test driver: a stable id ("debug/close", "debug/back",
// "debug/pages/<title>", "debug/<title>/<label>", and "debug/<title>/<label>/<choice>" in an open list, each
// space of a name made "_"), its visible text (a field's current value) and its centre in screen pixels.
struct DebugPanelItem {
  std::string id;
  std::string label;
  Vec2 point{0};
};

class DebugPanel final : public System {
 public:
  using PageId = uint32_t;

  // Takes its events from `input` and the screen's size from `ui`; both must outlive the panel.
  DebugPanel(Input& input, const UiSystem& ui);
  ~DebugPanel() override;
  DebugPanel(const DebugPanel&) = delete;
  DebugPanel& operator=(const DebugPanel&) = delete;

  // The typeface of the panel (TrueType bytes); without one the toolkit's own is used.
  void SetFont(std::vector<uint8_t> trueType);

  // Pages are listed in the order added. The id stays valid until removed.
  PageId AddPage(DebugPage page);
  void RemovePage(PageId id);
  size_t PageCount() const { return _pages.size(); }
  std::vector<std::string> PageTitles() const;

  // Shows the home screen of pages; hiding drops whatever was being edited. `closed` is raised when the player
  // closes the panel with its own button.
  void Show();
  void Hide();
  // Shows the page of that title, as a tap on its button would; false when there is none.
  bool OpenPage(std::string_view title);
  bool IsShown() const { return _shown; }
  Event<> closed;

  // What the last frame drew: the controls a finger could press (only those of an open list while one is
  // open), and the visible texts (the title, and each field as "label: value").
  const std::vector<DebugPanelItem>& Items() const { return _items; }
  const std::vector<std::string>& Texts() const { return _texts; }

  void OnPhase(FramePhase phase) override;

  // For the overlay: the font pixels (RGBA, straight alpha) when they changed since `version`, and the last
  // frame's geometry.
  struct FontPixels {
    int width = 0, height = 0;
    const uint8_t* rgba = nullptr;
    uint64_t version = 0;
  };
  FontPixels Font() const;
  // Triangles in screen pixels, cut into commands that each keep to a clip rectangle.
  struct Geometry {
    struct Vertex {
      Vec2 position{0};
      Vec2 uv{0};
      uint32_t color = 0;  // RGBA8, straight alpha, red in the lowest byte
    };
    struct Command {
      Rect clip;
      uint32_t firstIndex = 0, indexCount = 0;
    };
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<Command> commands;
  };
  // The geometry of the last frame built; null while hidden or before the first frame.
  const Geometry* LastGeometry() const;
  // Bumped each time a frame is built, and by showing or hiding.
  uint64_t Version() const { return _version; }

 private:
  struct Toolkit;
  struct Queued;
  class Capture;

  void EnsureToolkit(Vec2 screen);
  void FeedInput();
  void BuildFrame();
  void BuildHome(float width);
  void BuildPage(const DebugPage& page, float width);
  void BuildField(const DebugPage& page, const DebugField& field, float width);
  // Lists the last item drawn for the driver; `inList` for a choice of an open list.
  void Record(std::string id, std::string label, bool inList = false);

  Input& _input;
  const UiSystem& _ui;
  std::unique_ptr<Toolkit> _toolkit;
  std::unique_ptr<Capture> _capture;
  std::unique_ptr<std::deque<Queued>> _queue;  // taken while shown, fed to the toolkit one change a frame
  uint64_t _fontVersion = 0;
  std::vector<uint8_t> _font;
  struct Entry {
    PageId id;
    DebugPage page;
  };
  std::vector<Entry> _pages;
  PageId _nextId = 1;
  PageId _openPage = 0;  // 0: the home screen
  std::vector<std::function<void()>> _pressed;
  std::vector<DebugPanelItem> _items;
  std::vector<DebugPanelItem> _listItems;  // those of an open list, this frame
  std::vector<std::string> _texts;
  bool _shown = false;
  bool _closePressed = false;
  uint64_t _version = 0;
};

}  // namespace engine
