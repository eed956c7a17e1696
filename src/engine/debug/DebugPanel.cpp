/*
 * Shows a developer panel built with Dear ImGui, whose pages hold fields to edit and commands to
 * run. While it is shown, Capture diverts input into _queue. In the Update phase BuildFrame
 * prepares the toolkit, feeds it from that queue, lays out the home list or the open page, and
 * copies the triangles into a Geometry for drawing elsewhere. Record notes the id and centre of
 * visible controls on the way. Close and command presses are only noted during the frame; OnPhase
 * acts on them once it has ended.
 */
#include "engine/debug/DebugPanel.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <deque>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// The panel is laid out for a 540-pixel-wide phone and scaled with the screen from there.
constexpr float BaseWidth = 540;
// Sizes in units of the 540-wide layout; they reach the screen multiplied by the toolkit's scale.
constexpr float BaseFont = 23;
constexpr float BaseRow = 52;  // a finger's press: the design canvas's 96 units at 540 x 960

// Key slots of the toolkit's key table for the platform's codes that lie beyond it.
constexpr int ArrowLeftSlot = 300, ArrowRightSlot = 301, ArrowUpSlot = 302, ArrowDownSlot = 303, HomeSlot = 304,
              EndSlot = 305;

// The large platform codes cannot index the toolkit's key array, so the six handled here get slots
// above 255, clear of the plain codes that stand for themselves. Code 13 gives 13, while 300 gives
// -1 and so cannot pass for an arrow. FeedInput skips keys that give -1.
int KeySlot(int32_t key) {
  switch (key) {
    case 0x40000050:
      return ArrowLeftSlot;
    case 0x4000004F:
      return ArrowRightSlot;
    case 0x40000052:
      return ArrowUpSlot;
    case 0x40000051:
      return ArrowDownSlot;
    case 0x4000004A:
      return HomeSlot;
    case 0x4000004D:
      return EndSlot;
    default:
      return key >= 0 && key < 256 ? int(key) : -1;
  }
}

// Splits 0xRRGGBB into channels: 0xF0C987 gives 240, 201 and 135, each divided by 255.
ImVec4 Rgb(uint32_t hex, float alpha = 1) {
  return {float((hex >> 16) & 0xFF) / 255.0f, float((hex >> 8) & 0xFF) / 255.0f, float(hex & 0xFF) / 255.0f, alpha};
}

// The game's panel colours: cream ground, ink text, blue buttons, a warm rim.
void ApplyColours(ImGuiStyle& style) {
  // Colours not set here keep the toolkit's defaults, because EnsureToolkit resets the style just
  // before.
  ImVec4* c = style.Colors;
  c[ImGuiCol_Text] = Rgb(0x3A2E5C);
  c[ImGuiCol_TextDisabled] = Rgb(0x3A2E5C, 0.55f);
  c[ImGuiCol_WindowBg] = Rgb(0xFFF6E5);
  c[ImGuiCol_PopupBg] = Rgb(0xFFFDF7);
  c[ImGuiCol_Border] = Rgb(0xF0C987);
  c[ImGuiCol_FrameBg] = Rgb(0xFFFFFF);
  c[ImGuiCol_FrameBgHovered] = Rgb(0xFFF1D6);
  c[ImGuiCol_FrameBgActive] = Rgb(0xFFE7BA);
  c[ImGuiCol_Button] = Rgb(0xBFD6FF);
  c[ImGuiCol_ButtonHovered] = Rgb(0xA5C4FF);
  c[ImGuiCol_ButtonActive] = Rgb(0x7FA9FF);
  c[ImGuiCol_Header] = Rgb(0xBFD6FF);
  c[ImGuiCol_HeaderHovered] = Rgb(0xA5C4FF);
  c[ImGuiCol_HeaderActive] = Rgb(0x7FA9FF);
  c[ImGuiCol_CheckMark] = Rgb(0x4C8DFF);
  c[ImGuiCol_Separator] = Rgb(0xF0C987);
  c[ImGuiCol_ScrollbarBg] = Rgb(0xFFF1D6);
  c[ImGuiCol_ScrollbarGrab] = Rgb(0xF0C987);
  c[ImGuiCol_TextSelectedBg] = Rgb(0x4C8DFF, 0.35f);
}

// The text shown for a field's present value. A number with a matching choice shows that choice's
// name, and one without shows its digits, so a value outside the list stays visible.
std::string ValueText(const DebugField& field) {
  if (!field.read) return {};
  DebugValue value = field.read();
  if (auto* number = std::get_if<int32_t>(&value)) {
    for (const DebugChoice& choice : field.choices)
      if (choice.value == *number) return choice.name;
    return std::to_string(*number);
  }
  if (auto* real = std::get_if<float>(&value)) return fmt::format("{:g}", *real);
  if (auto* flag = std::get_if<bool>(&value)) return *flag ? "true" : "false";
  // The other types were handled above; std::get would throw for anything but a string here.
  return std::get<std::string>(value);
}

// A name as a part of a driver id, which holds no spaces.
std::string IdPart(std::string_view name) {
  std::string part(name);
  std::replace(part.begin(), part.end(), ' ', '_');
  return part;
}

}  // namespace

// Both functions hold a reference, so value must outlive the field and its copies. Writing a
// DebugValue of another type leaves value unchanged.
DebugField IntField(std::string label, int32_t& value) {
  return {.label = std::move(label),
          .read = [&value] { return DebugValue(value); },
          .write =
              [&value](const DebugValue& v) {
                if (auto* number = std::get_if<int32_t>(&v)) value = *number;
              },
          .choices = {}};
}

// Nothing is converted on writing: an int32_t sent to this field is ignored. The reference rule of
// IntField holds here too.
DebugField FloatField(std::string label, float& value) {
  return {.label = std::move(label),
          .read = [&value] { return DebugValue(value); },
          .write =
              [&value](const DebugValue& v) {
                if (auto* real = std::get_if<float>(&v)) value = *real;
              },
          .choices = {}};
}

DebugField BoolField(std::string label, bool& value) {
  return {.label = std::move(label),
          .read = [&value] { return DebugValue(value); },
          .write =
              [&value](const DebugValue& v) {
                if (auto* flag = std::get_if<bool>(&v)) value = *flag;
              },
          .choices = {}};
}

// Without a write function the field is read-only. The text is read again for each frame, so
// changes to value show up.
DebugField TextField(std::string label, const std::string& value) {
  return {.label = std::move(label), .read = [&value] { return DebugValue(value); }, .write = {}, .choices = {}};
}

// An input event as it arrived; the toolkit is fed one button or key change per frame, so that a press and a
// release that came in one frame still make a click.
struct DebugPanel::Queued {
  // The kind tells which members are filled; a wheel event uses pointer as well, for its position.
  enum class Kind { Pointer, Wheel, Text, Key } kind = Kind::Pointer;
  PointerInput pointer;
  Vec2 wheel{0};
  std::string text;
  KeyInput key;
};

struct DebugPanel::Toolkit {
  ImGuiContext* context = nullptr;
  // 0 means not built yet or out of date. EnsureToolkit clamps its scale to at least 0.5, so 0
  // never matches and forces a rebuild.
  float scale = 0;  // of the fonts and sizes built
  bool pointerDown = false;
  bool forgetHover = false;  // a finger lifted: nothing stays hovered
  // LastGeometry hands out a pointer to this, which ends when Hide drops the toolkit.
  Geometry geometry;
  bool hasGeometry = false;

  ~Toolkit() {
    if (context) ImGui::DestroyContext(context);
  }
  // ImGui works on one global current context, so ours has to be selected before its functions are
  // called.
  void MakeCurrent() const { ImGui::SetCurrentContext(context); }
};

// Takes the events of the panel while it is shown. A press decides for its whole gesture: one that began on the
// game ends on the game.
class DebugPanel::Capture final : public InputCapture {
 public:
  explicit Capture(DebugPanel& panel) : _panel(panel) {}

  // Returns true when the panel keeps the event from the game. If a press lands while the panel is
  // hidden and the panel then opens, _pressTaken is false, so the following moves and the release
  // still go to the game. If the panel closes during a press of its own, the rest of that gesture
  // is still taken.
  bool TakePointer(const PointerInput& input) override {
    bool take = _panel._shown;
    if (input.id == 0) {
      if (input.phase == PointerPhase::Down)
        _pressTaken = take;
      else if (_pressOpen)
        take = _pressTaken;
      // Moves keep the gesture open and a release or cancel ends it. A move with no press before
      // it, such as a mouse hovering, follows _shown alone.
      _pressOpen = input.phase == PointerPhase::Down || (_pressOpen && input.phase == PointerPhase::Move);
    } else if (take && input.phase != PointerPhase::Down) {
      return true;  // only the first finger works the panel; the others are swallowed
    }
    if (!take) return false;
    // Presses of further fingers also reach this point; they are taken but not queued.
    if (input.id == 0) Push(Queued::Kind::Pointer).pointer = input;
    return true;
  }
  bool TakeWheel(Vec2 delta, Vec2 position) override {
    if (!_panel._shown) return false;
    Queued& q = Push(Queued::Kind::Wheel);
    // The position travels along so that the scroll goes to whatever lies under the pointer.
    q.pointer = {0, PointerPhase::Move, position};
    q.wheel = delta;
    return true;
  }
  bool TakeText(std::string_view utf8) override {
    if (!_panel._shown) return false;
    // Copied into a string, since the event waits in the queue after the caller's view may have
    // ended.
    Push(Queued::Kind::Text).text = utf8;
    return true;
  }
  bool TakeKey(const KeyInput& key) override {
    if (!_panel._shown) return false;
    Push(Queued::Kind::Key).key = key;
    return true;
  }

 private:
  Queued& Push(Queued::Kind kind) {
    Queued& q = _panel._queue->emplace_back();
    q.kind = kind;
    return q;
  }

  DebugPanel& _panel;
  bool _pressOpen = false;
  bool _pressTaken = false;
};

DebugPanel::DebugPanel(Input& input, const UiSystem& ui)
    : _input(input),
      _ui(ui),
      _capture(std::make_unique<Capture>(*this)),
      _queue(std::make_unique<std::deque<Queued>>()) {
  // Input keeps a plain pointer to the capture, so it must outlive the panel, whose destructor
  // takes the pointer back.
  _input.SetCapture(_capture.get());
}

DebugPanel::~DebugPanel() { _input.SetCapture(nullptr); }

void DebugPanel::SetFont(std::vector<uint8_t> trueType) {
  _font = std::move(trueType);
  // No scale computed later equals 0, which makes EnsureToolkit build the fonts again. An empty
  // trueType brings back the toolkit's own font.
  if (_toolkit) _toolkit->scale = 0;  // rebuilt at the next frame
}

DebugPanel::PageId DebugPanel::AddPage(DebugPage page) {
  PageId id = _nextId++;
  _pages.push_back({id, std::move(page)});
  return id;
}

void DebugPanel::RemovePage(PageId id) {
  std::erase_if(_pages, [id](const Entry& entry) { return entry.id == id; });
  // 0 stands for the home list, so removing the open page leads back there.
  if (_openPage == id) _openPage = 0;
}

void DebugPanel::Show() {
  if (_shown) return;
  _shown = true;
  _openPage = 0;
  ++_version;
}

std::vector<std::string> DebugPanel::PageTitles() const {
  std::vector<std::string> titles;
  titles.reserve(_pages.size());
  for (const Entry& entry : _pages) titles.push_back(entry.page.title);
  return titles;
}

// Opens the first page with this title, so a later one with the same title cannot be reached this
// way. When none matches, the panel stays as it was.
bool DebugPanel::OpenPage(std::string_view title) {
  for (const Entry& entry : _pages)
    if (entry.page.title == title) {
      // Show must come first, because opening the panel sets _openPage back to 0.
      Show();
      _openPage = entry.id;
      return true;
    }
  return false;
}

void DebugPanel::Hide() {
  if (!_shown) return;
  _shown = false;
  _items.clear();
  _listItems.clear();
  _texts.clear();
  // OnPhase moves the pressed commands out before it can call Hide, so those about to run are not
  // lost here.
  _pressed.clear();
  _queue->clear();
  ++_version;
  // What was being pressed, edited or picked ends here: the next opening starts with a fresh toolkit.
  _toolkit.reset();
}

DebugPanel::FontPixels DebugPanel::Font() const {
  if (!_toolkit || !_toolkit->context) return {};
  _toolkit->MakeCurrent();
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  // The pixels belong to the font atlas and last until it is rebuilt or the panel hides. The
  // version returned with them tells a holder of a texture when to upload again.
  ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  return {width, height, pixels, _fontVersion};
}

const DebugPanel::Geometry* DebugPanel::LastGeometry() const {
  // Null while hidden, and after opening until the first frame has been built.
  return _shown && _toolkit && _toolkit->hasGeometry ? &_toolkit->geometry : nullptr;
}

void DebugPanel::OnPhase(FramePhase phase) {
  if (phase != FramePhase::Update || !_shown) return;
  BuildFrame();
  // Commands run outside the toolkit's frame: they may hide the panel or change its pages.
  std::vector<std::function<void()>> pressed = std::exchange(_pressed, {});
  // Close comes before the commands, and the event is raised after Hide, so its handlers find the
  // panel already hidden.
  if (_closePressed) {
    _closePressed = false;
    Hide();
    closed.Raise();
  }
  for (auto& run : pressed)
    if (run) run();
}

// Creates the toolkit on the first frame after opening, then rebuilds fonts and style only when
// the scale has changed.
void DebugPanel::EnsureToolkit(Vec2 screen) {
  if (!_toolkit) _toolkit = std::make_unique<Toolkit>();
  Toolkit& t = *_toolkit;
  if (!t.context) {
    t.context = ImGui::CreateContext();
    t.MakeCurrent();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing of the panel is written to disk
    io.LogFilename = nullptr;
    io.ConfigInputTextCursorBlink = true;
    // These slots must agree with what KeySlot returns; a key mapped differently in the two places
    // would do nothing.
    io.KeyMap[ImGuiKey_Tab] = 9;
    io.KeyMap[ImGuiKey_Backspace] = 8;
    io.KeyMap[ImGuiKey_Enter] = 13;
    io.KeyMap[ImGuiKey_KeyPadEnter] = 13;
    io.KeyMap[ImGuiKey_Escape] = 27;
    io.KeyMap[ImGuiKey_Delete] = 127;
    io.KeyMap[ImGuiKey_LeftArrow] = ArrowLeftSlot;
    io.KeyMap[ImGuiKey_RightArrow] = ArrowRightSlot;
    io.KeyMap[ImGuiKey_UpArrow] = ArrowUpSlot;
    io.KeyMap[ImGuiKey_DownArrow] = ArrowDownSlot;
    io.KeyMap[ImGuiKey_Home] = HomeSlot;
    io.KeyMap[ImGuiKey_End] = EndSlot;
    // This position means no pointer, so nothing is hovered before the first event.
    io.MousePos = {-FLT_MAX, -FLT_MAX};
  }
  t.MakeCurrent();
  // The narrower of the width and the width of a 9:16 column decides. A 1080 x 1920 screen gives
  // 2, and 1920 x 1080 gives 607.5 / 540 = 1.125.
  float scale = std::clamp(std::min(screen.x, screen.y * 9.0f / 16.0f) / BaseWidth, 0.5f, 4.0f);
  scale = std::round(scale * 8.0f) / 8.0f;  // a small change of window keeps the same fonts
  if (scale == t.scale) return;
  t.scale = scale;
  ImGuiIO& io = ImGui::GetIO();
  io.Fonts->Clear();
  // Glyphs are rasterised at their final size instead of being stretched: a scale of 1.125 gives
  // 25.875, rounded to 26 pixels.
  float pixels = std::round(BaseFont * scale);
  if (!_font.empty()) {
    ImFontConfig config;
    config.FontDataOwnedByAtlas = false;  // the bytes stay ours
    config.OversampleH = 2;
    io.Fonts->AddFontFromMemoryTTF(_font.data(), int(_font.size()), pixels, &config);
  } else {
    ImFontConfig config;
    config.SizePixels = pixels;
    io.Fonts->AddFontDefault(&config);
  }
  io.Fonts->Build();
  io.Fonts->SetTexID(ImTextureID(nullptr));  // the overlay draws every command with the one font texture
  ++_fontVersion;

  ImGuiStyle& style = ImGui::GetStyle();
  // ScaleAllSizes multiplies the sizes in place, so each rebuild starts from a fresh style;
  // otherwise the scales would pile up.
  style = ImGuiStyle();
  style.WindowPadding = {14, 12};
  // The vertical padding is (52 - 23) / 2 - 4 = 10.5, so a field is 23 + 21 = 44 units high before
  // scaling, a little less than a row.
  style.FramePadding = {10, (BaseRow - BaseFont) * 0.5f - 4};
  style.ItemSpacing = {10, 10};
  style.ItemInnerSpacing = {8, 6};
  style.WindowRounding = 0;
  style.FrameRounding = 10;
  style.PopupRounding = 10;
  style.GrabRounding = 8;
  style.FrameBorderSize = 1;
  style.WindowBorderSize = 0;
  style.ScrollbarSize = 18;
  style.SelectableTextAlign = {0.0f, 0.5f};
  ApplyColours(style);
  style.ScaleAllSizes(scale);
}

// Hands over queued events in order up to the first button or key change, and leaves the rest for
// later frames. Moves, wheel steps and text before that change go in together.
void DebugPanel::FeedInput() {
  Toolkit& t = *_toolkit;
  ImGuiIO& io = ImGui::GetIO();
  // Done one frame after the release, because the toolkit needs the pointer over the button in the
  // release frame to count a click.
  if (t.forgetHover && !t.pointerDown) io.MousePos = {-FLT_MAX, -FLT_MAX};
  t.forgetHover = false;
  io.MouseWheel = 0;
  bool changed = false;
  while (!_queue->empty() && !changed) {
    const Queued& q = _queue->front();
    switch (q.kind) {
      case Queued::Kind::Pointer:
        io.MousePos = {q.pointer.position.x, q.pointer.position.y};
        if (q.pointer.phase == PointerPhase::Down) {
          t.pointerDown = changed = true;
        } else if (q.pointer.phase == PointerPhase::Up || q.pointer.phase == PointerPhase::Cancel) {
          t.pointerDown = false;
          changed = t.forgetHover = true;
        }
        io.MouseDown[0] = t.pointerDown;
        break;
      case Queued::Kind::Wheel:
        io.MousePos = {q.pointer.position.x, q.pointer.position.y};
        io.MouseWheel += q.wheel.y;
        io.MouseWheelH += q.wheel.x;
        break;
      case Queued::Kind::Text:
        io.AddInputCharactersUTF8(q.text.c_str());
        break;
      case Queued::Kind::Key:
        if (int slot = KeySlot(q.key.key); slot >= 0) {
          // A repeated key-down changes no state, so it does not end this frame's share.
          changed = io.KeysDown[slot] != q.key.down;
          io.KeysDown[slot] = q.key.down;
        }
        break;
    }
    // Removed last, since q refers to the front element.
    _queue->pop_front();
  }
}

// Reads the toolkit's last item, so it must be called right after the control it describes.
// Controls scrolled out of view are left out.
void DebugPanel::Record(std::string id, std::string label, bool inList) {
  if (!ImGui::IsItemVisible()) return;
  ImVec2 low = ImGui::GetItemRectMin(), high = ImGui::GetItemRectMax();
  // A number field's centre lies on its text, left of its step buttons.
  Vec2 point{(low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f};
  (inList ? _listItems : _items).push_back({std::move(id), std::move(label), point});
}

void DebugPanel::BuildFrame() {
  // A window without area is treated as one pixel, so later sizes stay above zero.
  Vec2 screen = glm::max(_ui.ScreenSize(), Vec2(1));
  EnsureToolkit(screen);
  Toolkit& t = *_toolkit;
  t.MakeCurrent();
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = {screen.x, screen.y};
  // The toolkit does not accept a frame time of zero, which a first or stalled frame could have.
  io.DeltaTime = std::max(Time().unscaledDeltaTime, 1.0f / 1000.0f);
  FeedInput();

  _items.clear();
  _listItems.clear();
  _texts.clear();
  ImGui::NewFrame();
  // A phone-shaped column over the whole height, centred in a wider window.
  float width = std::min(screen.x, std::max(screen.y * 0.75f, BaseWidth * t.scale));
  // At 1920 x 1080 the column is 810 wide and starts at x = 555; on a 1080 x 1920 screen it fills
  // the width and starts at 0.
  ImGui::SetNextWindowPos({(screen.x - width) * 0.5f, 0});
  ImGui::SetNextWindowSize({width, screen.y});
  constexpr ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                                     ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
                                     ImGuiWindowFlags_NoBringToFrontOnFocus;
  if (ImGui::Begin("##developer", nullptr, flags)) {
    const Entry* open = nullptr;
    for (const Entry& entry : _pages)
      if (entry.id == _openPage) open = &entry;
    // The page is looked up by id in each frame, and an id that no longer exists falls back to the
    // home list.
    if (!open) _openPage = 0;
    float row = std::round(BaseRow * t.scale);
    float inner = ImGui::GetContentRegionAvail().x;
    float side = std::round(110 * t.scale);
    // Header: a way back from a page, the title, and the way out.
    if (open) {
      // Takes effect in the next frame: open was chosen above, so the page is still drawn in this
      // one.
      if (ImGui::Button("Back", {side, row})) _openPage = 0;
      Record("debug/back", "Back");
    } else {
      // Fills the place of the Back button, so the title stays centred.
      ImGui::Dummy({side, row});
    }
    std::string title = open ? open->page.title : "Developer";
    ImGui::SameLine();
    float titleWidth = ImGui::CalcTextSize(title.c_str()).x;
    // The space between the two side buttons. With inner 500, side 110 and spacing 10 it is 260,
    // and a title 100 wide moves 80 to the right.
    float gap = inner - 2 * side - 2 * ImGui::GetStyle().ItemSpacing.x;
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + std::max(0.0f, (gap - titleWidth) * 0.5f));
    // Centred on the row; after a button the line already lowers text by the frame's padding.
    float lower = (row - ImGui::GetTextLineHeight()) * 0.5f - (open ? ImGui::GetStyle().FramePadding.y : 0.0f);
    ImGui::SetCursorPosY(ImGui::GetCursorPosY() + lower);
    ImGui::TextUnformatted(title.c_str());
    _texts.push_back(title);
    // The offset counts from the window's edge, not the content's, so the padding is added to
    // bring the button to the right end.
    ImGui::SameLine(inner - side + ImGui::GetStyle().WindowPadding.x);
    ImGui::SetCursorPosY(ImGui::GetStyle().WindowPadding.y);
    if (ImGui::Button("Close", {side, row})) _closePressed = true;
    Record("debug/close", "Close");
    ImGui::Separator();
    if (open)
      BuildPage(open->page, inner);
    else
      BuildHome(inner);
  }
  // End has to follow Begin even when Begin returned false.
  ImGui::End();
  ImGui::Render();
  // An open drop-down lies over the page and takes the presses, so its choices replace the other
  // items.
  if (!_listItems.empty()) _items = std::move(_listItems);
  _listItems.clear();

  // Keep a copy of the geometry for the overlay, which draws after the frame and knows nothing of the toolkit.
  Geometry& g = t.geometry;
  g.vertices.clear();
  g.indices.clear();
  g.commands.clear();
  if (ImDrawData* data = ImGui::GetDrawData(); data && data->Valid) {
    for (int l = 0; l < data->CmdListsCount; ++l) {
      const ImDrawList* list = data->CmdLists[l];
      // The lists are joined into one vertex array, so indices shift by what is already there:
      // after a first list of 100 vertices, index 5 of the second becomes 105, plus the command's
      // own offset.
      auto base = uint32_t(g.vertices.size());
      for (const ImDrawVert& v : list->VtxBuffer) g.vertices.push_back({{v.pos.x, v.pos.y}, {v.uv.x, v.uv.y}, v.col});
      for (const ImDrawCmd& command : list->CmdBuffer) {
        if (command.UserCallback || command.ElemCount == 0) continue;
        auto first = uint32_t(g.indices.size());
        for (unsigned i = 0; i < command.ElemCount; ++i)
          g.indices.push_back(base + command.VtxOffset + list->IdxBuffer[int(command.IdxOffset + i)]);
        // The toolkit's clip rectangle holds two corners, while Rect holds a corner and a size:
        // (10, 20, 110, 70) becomes 10, 20, 100, 50.
        g.commands.push_back({Rect{command.ClipRect.x, command.ClipRect.y, command.ClipRect.z - command.ClipRect.x,
                                   command.ClipRect.w - command.ClipRect.y},
                              first, command.ElemCount});
      }
    }
  }
  t.hasGeometry = true;
  ++_version;
}

void DebugPanel::BuildHome(float width) {
  float row = std::round(BaseRow * _toolkit->scale * 1.1f);
  for (const Entry& entry : _pages) {
    // The page id keeps two buttons with the same title apart inside the toolkit.
    ImGui::PushID(int(entry.id));
    if (ImGui::Button(entry.page.title.c_str(), {width, row})) _openPage = entry.id;
    Record("debug/pages/" + IdPart(entry.page.title), entry.page.title);
    ImGui::PopID();
  }
  if (_pages.empty()) {
    ImGui::TextWrapped("Nothing to show yet.");
    _texts.emplace_back("Nothing to show yet.");
  }
}

void DebugPanel::BuildPage(const DebugPage& page, float width) {
  for (const DebugField& field : page.fields) BuildField(page, field, width);
  if (!page.fields.empty() && !page.commands.empty()) ImGui::Separator();
  float row = std::round(BaseRow * _toolkit->scale);
  for (size_t i = 0; i < page.commands.size(); ++i) {
    const DebugCommand& command = page.commands[i];
    ImGui::PushID(int(i));
    // The function is copied for OnPhase to run after the frame, so it stays valid even if the
    // page is removed first.
    if (ImGui::Button(command.label.c_str(), {width, row})) _pressed.push_back(command.run);
    Record("debug/" + IdPart(page.title) + "/" + IdPart(command.label), command.label);
    ImGui::PopID();
  }
}

// Adds one row with the label and an editor chosen by the choices or the value's type. Editors
// work on a local copy and hand a change to write, so a field without write keeps its value. A
// field without read is skipped.
void DebugPanel::BuildField(const DebugPage& page, const DebugField& field, float width) {
  if (!field.read) return;
  std::string id = "debug/" + IdPart(page.title) + "/" + IdPart(field.label);
  std::string shown = ValueText(field);
  _texts.push_back(field.label + ": " + shown);
  // The editors below are all named ##value, so the label tells them apart and should occur once
  // per page.
  ImGui::PushID(field.label.c_str());
  float labelWidth = std::round(width * 0.42f);
  ImGui::AlignTextToFramePadding();
  ImGui::TextUnformatted(field.label.c_str());
  // A label longer than its column has the row to itself, and its value goes below at full width.
  if (ImGui::CalcTextSize(field.label.c_str()).x <= labelWidth - ImGui::GetStyle().ItemSpacing.x)
    ImGui::SameLine(labelWidth + ImGui::GetStyle().WindowPadding.x);
  ImGui::SetNextItemWidth(-1);
  DebugValue value = field.read();
  bool editable = bool(field.write);
  if (!field.choices.empty()) {
    if (ImGui::BeginCombo("##value", shown.c_str(), ImGuiComboFlags_HeightLargest)) {
      // A value that is not an int32_t counts as 0 for marking the current choice.
      int32_t current = std::holds_alternative<int32_t>(value) ? std::get<int32_t>(value) : 0;
      // Each choice as tall as a field, for a finger.
      float tall = ImGui::GetFrameHeight();
      for (const DebugChoice& choice : field.choices) {
        // The Selectable stands before the test of editable, so that read-only choices are drawn
        // as well.
        if (ImGui::Selectable(choice.name.c_str(), choice.value == current, 0, {0, tall}) && editable)
          field.write(DebugValue(choice.value));
        Record(id + "/" + IdPart(choice.name), choice.name, true);
      }
      ImGui::EndCombo();
    }
    Record(id, shown);
  } else if (auto* number = std::get_if<int32_t>(&value)) {
    int edited = *number;
    // The buttons step by 1, or by 100 with Ctrl held.
    if (ImGui::InputInt("##value", &edited, 1, 100, editable ? 0 : ImGuiInputTextFlags_ReadOnly) && editable)
      field.write(DebugValue(int32_t(edited)));
    Record(id, shown);
  } else if (auto* real = std::get_if<float>(&value)) {
    float edited = *real;
    // Steps of 0 leave out the plus and minus buttons.
    if (ImGui::InputFloat("##value", &edited, 0, 0, "%.4f", editable ? 0 : ImGuiInputTextFlags_ReadOnly) && editable)
      field.write(DebugValue(edited));
    Record(id, shown);
  } else if (auto* flag = std::get_if<bool>(&value)) {
    bool edited = *flag;
    // On a read-only field the click flips just the local copy, and the next frame shows the real
    // value again.
    if (ImGui::Checkbox("##value", &edited) && editable) field.write(DebugValue(edited));
    Record(id, shown);
  } else {
    // A text: wrapped to the column, so a long one stays readable.
    ImGui::PushTextWrapPos(0);
    ImGui::TextUnformatted(shown.empty() ? "-" : shown.c_str());
    ImGui::PopTextWrapPos();
  }
  ImGui::PopID();
}

}  // namespace engine
