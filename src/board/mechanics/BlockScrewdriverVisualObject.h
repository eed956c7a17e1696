#pragma once
// The screwdriver a screwdriver box carries, in the colour of the screw sets it opens: it flies onto one of them when
// its box clears and turns it out.
#include "board/mechanics/BlockToolVisualObject.h"
#include "board/mechanics/MechanicFeedback.h"

namespace engine {
class MeshRenderer;
}

namespace board {

class BlockScrewdriverVisualObject final : public BlockToolVisualObject {
 public:
  // The parts tinted with the screw colour: the handle takes the main colour, its trim the shadow colour.
  engine::Weak<engine::MeshRenderer> handleRenderer, trimRenderer;

  // Set up for one level with the id of the screw sets it opens; takes that id's screw colours.
  void Init(int screwdriverId, engine::CancellationToken levelToken);
  int ScrewSetVisualId() const { return _screwSetVisualId; }

  // Flies onto the screw set at screwSetVisualPosition (world) and turns twice; onCompleted runs on arrival.
  void PlayRemoveScrewAnimation(engine::Vec3 screwSetVisualPosition, std::function<void()> onCompleted) {
    PlayFlight(screwSetVisualPosition, std::move(onCompleted));
  }

 protected:
  Kind Describe() const override { return {{0, 0, 0}, 2, sfx::ScrewdriverCleared, effects::ScrewdriverCleared}; }

 private:
  int _screwSetVisualId = -1;
};

}  // namespace board
