#pragma once
// Colour setters: the small components through which every coloured board piece takes its colour. A colour is a
// four-number vector (red, green, blue, alpha) from the block colour table; a setter gives it to each of its
// renderers as the renderer's own colour, so pieces of every colour share one mesh and one material and are drawn
// together in one instanced call.
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"

namespace board {

inline engine::Vec4 ToVector(engine::Color color) { return {color.r, color.g, color.b, color.a}; }
inline engine::Color ToColor(engine::Vec4 vector) { return {vector.x, vector.y, vector.z, vector.w}; }

// Emblem pictures are cells of one atlas, EmblemColumns x EmblemRows, filled row by row from the top-left; the
// emblem renderers read their cell through their texture transform.
inline constexpr int EmblemColumns = 5;
inline constexpr int EmblemRows = 4;
// The texture transform (scale x, y, offset z, w) that shows emblem `index` of the atlas on a 0..1 quad.
engine::Vec4 EmblemCell(int index);

// Colours cups, gate chutes, padlocks, colour-path cells, keys and connectors.
class SetCupColor : public engine::Component {
 public:
  // The renderers it colours, set by the template; held weakly.
  std::vector<engine::Weak<engine::MeshRenderer>> meshRenderers;
  // Renderers that show the colour's emblem; they keep their own colour and get the atlas cell.
  std::vector<engine::Weak<engine::MeshRenderer>> emblemRenderers;

  engine::Vec4 OffsetColorBox() const { return _offsetColorBox; }
  // Ignored when the vector equals the stored one within 0.00001; otherwise stored and refreshed.
  void SetOffsetColorBox(engine::Vec4 vector);
  // Shows emblem `index` (-1 hides the emblem renderers).
  void SetEmblem(int index);
  int Emblem() const { return _emblem; }
  // Applies the stored vector to every renderer.
  void Refresh();
  // Refreshes so far, for the checks that a repeated colour costs nothing.
  int RefreshCount() const { return _refreshes; }

 private:
  engine::Vec4 _offsetColorBox{1, 1, 0, 0};
  int _emblem = -1;
  int _refreshes = 0;
};

// Colours a box's body, or one segment of a multi-colour box; carries the outline flag and the warning mark.
class SetBoxColor : public engine::Component {
 public:
  std::vector<engine::Weak<engine::MeshRenderer>> blockVisual;

  engine::Vec4 OffsetColorBox() const { return _offsetColorBox; }
  // Stores the vector and refreshes, always.
  void SetOffsetColorBox(engine::Vec4 vector);
  // The warning mark of a box that can never reach a gate: the colour is drawn towards red.
  void SetWarn(bool warn);
  bool Warn() const { return _warn; }
  bool AddOutLine() const { return _addOutline; }
  // Outlines the box (true) or stops (false) through the outline settings, when there are any.
  void SetAddOutLine(bool outline);
  void Refresh();

 private:
  engine::Vec4 _offsetColorBox{1, 1, 0, 0};
  bool _warn = false;
  bool _addOutline = false;
};

// The renderer of screws and screwdrivers: a main colour and a shadow colour.
class ObjectRendererVisual : public engine::Component {
 public:
  engine::Weak<engine::MeshRenderer> objectRenderer;  // found on the object when not set
  engine::Weak<engine::MeshRenderer> shadowRenderer;  // optional second renderer for the shadow colour
  void UpdateColor(engine::Color mainColor, engine::Color shadowColor);
  void UpdateStar(bool hasStar) { _hasStar = hasStar; }

 private:
  bool _hasStar = false;
};

}  // namespace board
