#pragma once
// Text in the 3D scene: the counters on boxes and gates. Glyphs come from the fonts of WorldFonts, rasterised at
// a fixed density into their own atlas, and are drawn as quads in the object's XY plane (x right, y up), centred on
// the object.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Runtime.h"
#include "engine/render/QuadBatch.h"
#include "engine/text/Atlas.h"
#include "engine/text/Font.h"
#include "engine/text/FontSet.h"
#include "engine/text/TextLayout.h"

namespace engine {

class Texture;

// The fonts of world-space text and their glyph atlas, shown to the GPU as one texture.
class WorldFonts final : public System {
 public:
  explicit WorldFonts(int atlasSize = 1024);
  ~WorldFonts() override;

  // Opens a font from file bytes under key; it lives as long as this system. Throws when the bytes are no font.
  Font& AddFont(std::string key, std::vector<uint8_t> regular, std::vector<uint8_t> bold = {});
  Font* FindFont(std::string_view key) const;
  Atlas& atlas() { return _atlas; }

  // The atlas's first page as a texture, the same object for the whole run.
  std::shared_ptr<Texture> PageTexture();
  // Uploads the page again when glyphs were added since; the GL context must be current.
  void Sync();

 private:
  Atlas _atlas;
  FontSet _fonts{_atlas};
  std::shared_ptr<Texture> _texture;
  uint32_t _uploadedVersion = 0;
};

class TextRenderer final : public BatchedRenderer {
 public:
  const std::string& GetText() const { return _text; }
  void SetText(std::string text);
  // A font of WorldFonts by key.
  void SetFont(std::string_view key);
  // The height of a line of letters in world units.
  void SetHeight(float height);
  void SetColor(Color color);
  Color GetColor() const { return _color; }
  void SetBold(bool bold);
  // An outline of width world units around every letter; zero width: none.
  void SetOutline(Color color, float width);
  // Glyph pixels per world unit: how sharp the letters are.
  void SetDensity(float pixelsPerUnit);

  void EmitQuads(QuadSink& sink, const Camera& camera) override;

 protected:
  void OnEnable() override;

 private:
  void Relayout();
  void EmitPass(QuadSink& sink, const Mat4& world, int outlinePixels, Color color);

  std::string _text;
  std::string _fontKey = "fredoka";
  Font* _font = nullptr;
  float _height = 1;
  float _density = 48;
  Color _color = Color::White();
  Color _outlineColor = Color::Black();
  float _outlineWidth = 0;
  bool _bold = true;
  bool _dirty = true;
  TextLayoutResult _layout;
};

}  // namespace engine
