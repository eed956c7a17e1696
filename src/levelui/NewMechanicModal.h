#pragma once
// The introduction of a board mechanic, the first time a level that has it starts: a card with the mechanic's
// name, picture and instruction, and a pointer beside the first board object that carries it. The navigator's
// level-start queue opens it and marks the mechanic shown once it has loaded. Asked for a mechanic with no such
// object on the board (or one that is never introduced) it closes at once; opened with no data it shows the first
// mechanic's card alone, centred, without the pointer.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/definitions/Definitions.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/navigation/Modal.h"

namespace engine {
class Transform;
}

namespace levelui {

using engine::Weak;

// Marks each mechanic introduced before `level` as met, for a save that starts there without having played the
// levels before it.
void MeetMechanicsIntroducedBefore(int level);

struct NewMechanicModalData : ui::ModalData {
  NewMechanicModalData(data::GameplayMechanicType mechanic, std::function<void()> onClosed)
      : ui::ModalData(std::move(onClosed)), gameplayMechanicType(mechanic) {}
  data::GameplayMechanicType gameplayMechanicType;
};

// What the card shows for one mechanic.
struct NewMechanicInfoData {
  data::GameplayMechanicType mechanicType = data::GameplayMechanicType::PointerBlock;
  std::string mechanicName;
  std::string mechanicInstruction;
  std::string mechanicIconSprite;  // the picture's asset key
};

class NewMechanicModal final : public ui::AwaitableModal<NewMechanicModalData> {
 public:
  // The pointer sits this far beside the target, on the side towards the screen's middle, and this far above it.
  static constexpr float BubbleSideOffset = 117;
  static constexpr float BubbleRaise = 50;

  Weak<engine::GameObject> _instructionPanel;  // the card
  std::vector<NewMechanicInfoData> _newMechanicsInfoData;
  Weak<engine::GameObject> _instructionBubbleHolder, _instructionBubble;  // the pointer and its picture
  Weak<engine::Text> _instructionText, _mechanicNameText;
  Weak<engine::Image> _mechanicPicture;
  Weak<engine::GameObject> _pictureSlot;  // where the mechanic's picture is built
  // Builds a mechanic's picture under the slot (the template's art); unset: the info's sprite alone.
  std::function<void(engine::GameObject& slot, data::GameplayMechanicType)> buildPicture;
  Weak<engine::Button> _tapToContinueButton;

  void OnClickTapToContinueButton() { Close(true); }
  // Puts the pointer beside the mechanic's first object on the board, and the card where it hides neither; closes
  // the modal when a level asked for it and there is no such object.
  void UpdateBubbleTutorialPivotPositionToTheTargetIntruction();

  // The mechanic of this opening, and where its target lies (canvas units from the centre), for tests.
  data::GameplayMechanicType Mechanic() const { return _mechanic; }
  bool HasTarget() const { return _hasTarget; }
  engine::Vec2 TargetPosition() const { return _target; }
  bool IsBubbleMirrored() const { return _mirrored; }

  // The world position of the first board object that carries the mechanic, or none.
  static std::optional<engine::Vec3> FindTarget(data::GameplayMechanicType mechanic);

 protected:
  engine::Task<> Initialize(std::shared_ptr<NewMechanicModalData> data) override;
  engine::Task<> Cleanup() override;

 private:
  engine::SubscriptionBag _clicks;
  data::GameplayMechanicType _mechanic = data::GameplayMechanicType::PointerBlock;
  bool _pointsAtBoard =
      true;  // opened for a level's mechanic: without its object on the board there is nothing to show
  bool _hasTarget = false;
  bool _mirrored = false;
  engine::Vec2 _target{0};
};

}  // namespace levelui
