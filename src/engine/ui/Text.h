#pragma once
// A text label: rich text laid out in the rectangle, rasterised at the screen's pixel size, with an optional
// outline and drop shadow. With shrinkToFit the size drops (down to minimumSize) until nothing is clipped.
// Labels do not catch the pointer unless raycastTarget is set.
#include <string>

#include "engine/text/TextLayout.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Font;

class Text final : public Graphic {
 public:
  Text() { raycastTarget = false; }

  std::string text;
  Font* font = nullptr;  // owned by the UI system; nothing is drawn without one
  float fontSize = 48;   // units; the largest size under shrinkToFit
  bool bold = false;
  HorizontalAlign horizontal = HorizontalAlign::Center;
  VerticalAlign vertical = VerticalAlign::Middle;
  bool wrap = true;
  bool richText = true;
  float lineSpacing = 1;
  bool shrinkToFit = false;
  float minimumSize = 16;
  Color outlineColor = Color::Black();
  float outlineWidth = 0;  // units; 0: none
  Color shadowColor = Color::Black().WithAlpha(0.5f);
  Vec2 shadowOffset{0};  // units, y up; zero: none

  // The layout for the current rectangle at pixelsPerUnit, made again only when an input changed.
  const TextLayoutResult& Layout(float pixelsPerUnit);
  // The size actually used after shrink-to-fit at the last layout.
  float ResolvedSize() const { return _layout.resolvedSize; }

  void Populate(MeshSink& sink, const GraphicContext& context) override;
  Vec2 PreferredSize(float pixelsPerUnit) override;

 private:
  TextSettings Settings() const;
  struct Key {
    std::string text;
    Font* font = nullptr;
    TextSettings settings;
    float pixelsPerUnit = 0;
    Vec2 box{0};
  };
  bool Matches(const Key& key, const TextSettings& settings, float pixelsPerUnit, Vec2 box) const;
  TextLayoutResult _layout;
  Key _key;
  TextLayoutResult _preferred;
  Key _preferredKey;
};

}  // namespace engine
