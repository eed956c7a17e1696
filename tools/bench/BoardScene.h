#pragma once
// A played board for the benchmarks: a 10x12 board with 30 boxes and 100 cups, built through the real templates,
// the entities manager and the grid from board records, seen by the game's tilted camera at 540x960 on the
// headless context, with one box held and dragged to and fro along a free lane through the real pointer path (the
// input system, the grid manager's drag input, the box's physics body).
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/RenderSystem.h"

namespace engine {
class Runtime;
}

namespace bench {

struct BoardFigures {
  int boxes = 0;
  int cups = 0;
  int gates = 0;
  int meshRenderers = 0;
};

class BoardScene {
 public:
  // Builds the board and picks its box up; null with the reason in error when it cannot (no GL, a failed build).
  // samples: anti-aliasing samples with no edge filter, or -1 for the game's choice (ChooseAntiAliasing).
  static std::unique_ptr<BoardScene> Create(int samples, std::string& error);
  ~BoardScene();

  // One frame of 1/60 s with the drag moving on: input, logic, physics, tweens; nothing is drawn.
  void Step();
  // Draws the frame on the headless context and waits until the picture is finished.
  void Draw();
  engine::RenderSystem& Render();
  BoardFigures Figures() const;
  int Samples() const;
  std::string RendererName() const;
  // The drawn meshes grouped by mesh, most triangles first: one line each with the first object's name.
  std::string MeshReport() const;
  // Writes the last drawn picture; empty or the error.
  std::string Shot(const std::string& path);

  struct Parts;

 private:
  explicit BoardScene(std::unique_ptr<Parts> parts);
  std::unique_ptr<Parts> _parts;
};

}  // namespace bench
