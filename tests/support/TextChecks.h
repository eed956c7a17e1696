#pragma once
// Checks on the text a player sees, over the driver's `labels` answer: letters that run out of their label's box or
// off the screen, and two labels whose letters land on each other.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace testing_support {

struct TextBox {
  float x = 0, y = 0, width = 0, height = 0;  // screen pixels, y down

  static TextBox From(const nlohmann::json& r) {
    return {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
  }
  bool Empty() const { return width <= 0 || height <= 0; }
  // Whether this lies inside other, allowing `slack` pixels of antialiased edge.
  bool Inside(const TextBox& other, float slack) const {
    return x >= other.x - slack && y >= other.y - slack && x + width <= other.x + other.width + slack &&
           y + height <= other.y + other.height + slack;
  }
  TextBox Intersect(const TextBox& other) const {
    float x0 = std::max(x, other.x), y0 = std::max(y, other.y);
    float x1 = std::min(x + width, other.x + other.width), y1 = std::min(y + height, other.y + other.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  std::string Show() const { return fmt::format("[{:.0f},{:.0f} {:.0f}x{:.0f}]", x, y, width, height); }
};

// A glyph's bitmap carries a pixel or two of soft edge beyond the letter.
constexpr float TextSlack = 2;
// Letters fainter than this are on their way in or out, not read.
constexpr float FaintAlpha = 0.05f;

// The faults in a `labels` answer, one line each: a label whose letters run out of its box or off the screen
// ("clipped"), and two labels whose letters cover each other by more than the slack ("overlap"). Only labels whose
// path contains `within` are checked (all with an empty one). A label hidden by a mask (a scrolled-away list row)
// is not seen; one that a mask cuts is its list's doing and is not called clipped.
inline std::vector<std::string> TextFaults(const nlohmann::json& answer, std::string_view within = {}) {
  struct Seen {
    std::string text, path;
    TextBox drawn;
  };
  std::vector<std::string> faults;
  std::vector<Seen> seen;
  TextBox screen{0, 0, answer["screen"][0].get<float>(), answer["screen"][1].get<float>()};
  for (const auto& label : answer["labels"]) {
    std::string path = label["path"], text = label["text"];
    if (!within.empty() && path.find(within) == std::string::npos) continue;
    if (label["alpha"].get<float>() < FaintAlpha) continue;
    TextBox drawn = TextBox::From(label["drawn"]), box = TextBox::From(label["box"]);
    if (drawn.Empty()) continue;
    TextBox shown = drawn;
    bool masked = false;
    if (!label["clip"].is_null()) {
      TextBox clip = TextBox::From(label["clip"]);
      shown = drawn.Intersect(clip);
      masked = !drawn.Inside(clip, TextSlack);
    }
    if (shown.Empty()) continue;
    if (!masked && !drawn.Inside(box, TextSlack))
      faults.push_back(fmt::format("clipped: \"{}\" ({}) draws {} outside its box {}{}", text, path, drawn.Show(),
                                   box.Show(), label["shrunk"].get<bool>() ? " though shrunk" : ""));
    if (!shown.Inside(screen, TextSlack))
      faults.push_back(fmt::format("clipped: \"{}\" ({}) draws {} off the screen", text, path, drawn.Show()));
    for (const Seen& other : seen) {
      TextBox both = shown.Intersect(other.drawn);
      if (both.width > TextSlack && both.height > TextSlack)
        faults.push_back(fmt::format("overlap: \"{}\" ({}) {} and \"{}\" ({}) {}", other.text, other.path,
                                     other.drawn.Show(), text, path, shown.Show()));
    }
    seen.push_back({text, path, shown});
  }
  return faults;
}

}  // namespace testing_support
