/*
 * Each component stores its colour and pushes it to the renderers it holds, skipping those that
 * are gone. The box setter mixes its warning tint in while refreshing, so the stored colour stays
 * the plain one.
 */
#include "board/render/ColorSetters.h"

#include "board/render/OutlineSettings.h"
#include "engine/scene/GameObject.h"

namespace board {

using namespace engine;

Vec4 EmblemCell(int index) {
  // Emblem 7 lies in column 2, row 1, which gives scale 0.2, 0.25 and offset 0.4, 0.25.
  int column = index % EmblemColumns, row = index / EmblemColumns;
  return {1.0f / EmblemColumns, 1.0f / EmblemRows, float(column) / EmblemColumns, float(row) / EmblemRows};
}

void SetCupColor::SetOffsetColorBox(Vec4 vector) {
  Vec4 difference = vector - _offsetColorBox;
  // Squared distance against squared tolerance, so no root is needed; alpha counts as the fourth
  // component.
  if (glm::dot(difference, difference) < 0.00001f * 0.00001f) return;
  _offsetColorBox = vector;
  Refresh();
}

void SetCupColor::SetEmblem(int index) {
  _emblem = index;
  for (auto& renderer : emblemRenderers) {
    if (!renderer) continue;
    renderer->gameObject().SetActive(index >= 0);
    if (index >= 0) renderer->SetTextureTransform(EmblemCell(index));
  }
}

void SetCupColor::Refresh() {
  ++_refreshes;
  for (auto& renderer : meshRenderers)
    if (renderer) renderer->SetColor(ToColor(_offsetColorBox));
}

void SetBoxColor::SetOffsetColorBox(Vec4 vector) {
  _offsetColorBox = vector;
  Refresh();
}

void SetBoxColor::SetWarn(bool warn) {
  _warn = warn;
  Refresh();
}

void SetBoxColor::SetAddOutLine(bool outline) {
  _addOutline = outline;
  OutlineSettings* settings = OutlineSettings::Instance();
  if (!settings) return;
  if (outline)
    settings->AddOutline(*this);
  else
    settings->RemoveOutline(*this);
}

void SetBoxColor::Refresh() {
  if (blockVisual.empty()) return;
  Color color = ToColor(_offsetColorBox);
  // Goes 45 percent of the way to red in a local copy, so SetWarn(false) brings the plain colour
  // back.
  if (_warn) color = Color::Lerp(color, Color::Hex(0xF2504B), 0.45f);
  for (auto& renderer : blockVisual)
    if (renderer) renderer->SetColor(color);
}

void ObjectRendererVisual::UpdateColor(Color mainColor, Color shadowColor) {
  // The renderer found is kept; while none is found, each call looks again.
  if (!objectRenderer) objectRenderer = gameObject().Get<MeshRenderer>();
  if (objectRenderer) objectRenderer->SetColor(mainColor);
  if (shadowRenderer) shadowRenderer->SetColor(shadowColor);
}

}  // namespace board
