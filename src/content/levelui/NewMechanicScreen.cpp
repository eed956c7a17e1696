// The introduction of a board mechanic: a card with the mechanic's picture, name and instruction, and a pointer
// with a ring beside the first board object that has it.
#include <string>
#include <vector>

#include "content/kit/Kit.h"
#include "content/kit/Skin.h"
#include "content/levelui/PreLevelScreens.h"
#include "data/definitions/Constant.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "levelui/NewMechanicModal.h"

namespace content {

using data::GameplayMechanicType;
using engine::GameObject;
using engine::RectTransform;
using engine::Vec2;
using engine::Weak;

namespace {

using kit::Pin;

// One sprite of a mechanic's picture: where it sits in the picture's well (units from its middle) and its size.
struct Layer {
  // Also becomes the name of the layer's object, so layers with the same sprite share a name: the
  // screwed tray has four children called "screw". Do not look a layer up by name.
  const char* sprite;
  Vec2 at;
  // One number for both width and height: layers are square.
  float size;
};

// Ties a mechanic to its card. The name and the instruction are copied into the modal's data,
// while the picture is drawn from here on request by BuildPicture.
struct MechanicLook {
  GameplayMechanicType mechanic;
  const char* name;
  const char* instruction;
  // Must hold at least one layer, because BuildNewMechanic takes the first one's sprite as the
  // mechanic's icon.
  std::vector<Layer> picture;  // back to front
};

// The words and pictures of every mechanic that is introduced.
const std::vector<MechanicLook>& MechanicLooks() {
  using M = GameplayMechanicType;
  // Built on the first call and kept for the rest of the run, so the returned reference and the
  // pointers into it stay valid. Layers are drawn in the order written. For the stacked trays, the
  // 190 tray up and to the right comes first and the 210 tray then covers part of it, which makes
  // it the top one.
  static const std::vector<MechanicLook> looks = {
      {M::PointerBlock,
       "One-Way Trays",
       "A tray with arrows slides only the way its arrows point.",
       {{"tray", {0, 0}, 230}, {"arrows_two_way", {0, -20}, 170}}},
      {M::LayerBlock,
       "Stacked Trays",
       "Some trays hide another tray beneath. Fill the top one to find the next.",
       {{"tray", {45, 30}, 190}, {"tray", {-40, -25}, 210}}},
      {M::StoneBlock,
       "Frozen Trays",
       "Ice holds a tray in place. Clear the trays around it to melt the ice; the number shows how many to go.",
       {{"tray", {0, -10}, 220}, {"ice_block", {0, -5}, 240}}},
      {M::CombinedBlock,
       "Clamped Trays",
       "Clamped trays move together. Fill both to send them off.",
       {{"tray", {-85, 0}, 170}, {"tray", {85, 0}, 170}, {"clamp", {0, -10}, 120}}},
      {M::Gate,
       "Opening Gates",
       "These gates open and close. Send your cups while they are open!",
       {{"gate", {-40, 0}, 220}, {"shutter", {70, -40}, 140}}},
      {M::Bomb,
       "Bomb Trays",
       "Fill a bomb tray before its timer runs out, or the level is lost.",
       {{"tray", {-30, 0}, 220}, {"bomb", {80, -40}, 150}}},
      {M::ScrewBlock,
       "Screwed Trays",
       "Screws pin a tray down. Clear trays of the screws' colour to undo them.",
       {{"tray", {0, 0}, 230},
        {"screw", {-75, -20}, 70},
        {"screw", {75, -20}, 70},
        {"screw", {-75, 55}, 70},
        {"screw", {75, 55}, 70}}},
      {M::ColorfulPath,
       "Colour Paths",
       "A striped path lets only trays of its own colour cross it.",
       {{"stripes", {0, -30}, 260}, {"tray", {0, 40}, 150}}},
      {M::StoneDoor,
       "Frozen Gates",
       "Ice shuts this gate. Clear trays to melt it and open the gate.",
       {{"gate", {0, 0}, 230}, {"ice_block", {0, -20}, 200}}},
      {M::MovementBlocker,
       "Stone Blocks",
       "Stone blocks never move. Slide your trays around them.",
       {{"stone", {0, 0}, 230}}},
      {M::MultiColorBlock,
       "Two-Colour Trays",
       "A two-colour tray takes cups of both its colours.",
       {{"tray_two", {0, 0}, 240}}},
      {M::LimitedBlock,
       "Shutter Trays",
       "A shutter opens and closes its tray. Fill it while it is open!",
       {{"tray", {-50, 0}, 210}, {"shutter", {70, -30}, 150}}},
      {M::GateLock,
       "Locked Gates",
       "A padlock closes this gate. Fill the tray with the key to open it.",
       {{"gate", {-40, 10}, 220}, {"lock", {60, -40}, 130}, {"key", {-80, -70}, 110}}},
      {M::TileAds,
       "Extra Space",
       "Locked tiles open after a short video and give your trays more room.",
       {{"stone", {-40, 10}, 200}, {"video", {70, -50}, 130}}},
      {M::MoveBasedBomb,
       "Boiling Kettles",
       "A kettle boils over after a few moves. Fill its tray first!",
       {{"tray", {-40, -10}, 210}, {"kettle", {70, -20}, 160}}},
  };
  // Given out by const reference, so BuildPicture and BuildNewMechanic read the same table without
  // copying its vectors.
  return looks;
}

// Draws the picture of one mechanic into the slot, around the slot's middle. It only adds children
// and removes none, so a slot used for a second mechanic has to be emptied by its owner first. A
// mechanic that is not in the table leaves the slot as it was.
void BuildPicture(GameObject& slot, GameplayMechanicType mechanic) {
  for (const MechanicLook& look : MechanicLooks()) {
    if (look.mechanic != mechanic) continue;
    // The pinned object and the picture in it get the same size, so a layer of 230 fills a square
    // of 230 by 230 around its place.
    for (const Layer& layer : look.picture)
      kit::Picture(Pin(slot, layer.sprite, {0.5f, 0.5f}, layer.at, {layer.size, layer.size}),
                   {.sprite = layer.sprite, .size = {layer.size, layer.size}});
    // Stops at the first match: a second row for the same mechanic would never be drawn.
    return;
  }
}

constexpr float CardWidth = 860;

// Builds one card that serves for any mechanic in the table. The name, the instruction and the
// picture are left open, and the modal gets the data, the handles and a picture builder to fill
// them in when it knows which mechanic to introduce.
void BuildNewMechanic(GameObject& root) {
  root.GetOrAdd<RectTransform>().Stretch();
  root.Add<engine::CanvasGroup>();
  auto& modal = root.Add<levelui::NewMechanicModal>();
  const Theme& theme = kit::Skin::Current().theme();
  // Copies the table into the modal in table order. The picture itself is not copied, just the
  // sprite of its back layer, such as "tray" for the bomb tray or "gate" for the locked gate.
  for (const MechanicLook& look : MechanicLooks())
    modal._newMechanicsInfoData.push_back({look.mechanic, look.name, look.instruction, look.picture.front().sprite});
  // Lets the modal draw a picture without knowing the layers: it calls this with its picture slot
  // and the mechanic.
  modal.buildPicture = BuildPicture;

  // The pointer and the ring over the target: the ring sits where the pointer points, so mirroring the pair keeps
  // the ring on the target.
  GameObject& holder = Pin(root, "Pointer", {0.5f, 0.5f}, {0, 0}, {150, 150});
  // A stretched layer inside the holder with both the ring and the arrow in it. The holder can be
  // moved to the target while the bubble is mirrored on its own, and the two sprites keep their
  // places relative to each other.
  GameObject& bubble = GameObject::Create("Bubble", &holder);
  bubble.GetOrAdd<RectTransform>().Stretch();
  // Placed with the modal's own constants and not with copied numbers, so the ring follows when
  // the bubble's offset or raise is changed there. The minus sign puts the ring below the bubble's
  // middle by the amount of the raise.
  GameObject& ring =
      Pin(bubble, "Ring", {0.5f, 0.5f},
          {levelui::NewMechanicModal::BubbleSideOffset, -levelui::NewMechanicModal::BubbleRaise}, {230, 230});
  // Neither the ring nor the arrow takes taps, so the pointer does not get in the way of what it
  // lies over.
  kit::AddSprite(ring, "touch_ring").raycastTarget = false;
  kit::AddSprite(Pin(bubble, "Arrow", {0.5f, 0.5f}, {-20, 0}, {130, 130}), "pointer_arrow").raycastTarget = false;
  modal._instructionBubbleHolder = holder;
  modal._instructionBubble = bubble;

  // Filled while the dialog is built, so both are read only after the call.
  Weak<engine::Button> next;
  Weak<engine::Text> instruction;
  GameObject* well = nullptr;
  kit::DialogParts parts =
      kit::Dialog(root, {.title = "New!", .width = CardWidth},
                  {[&](GameObject& parent) {
                     well = &kit::Inset(parent, {740, 300});
                     // The picture's slot is left empty here; it is 20 smaller than the well in
                     // both directions, which leaves a margin of 10 on each side.
                     GameObject& slot = Pin(*well, "Picture", {0.5f, 0.5f}, {0, 0}, {700, 280});
                     modal._pictureSlot = slot;
                   },
                   kit::Label({.text = "", .size = theme.fonts.body, .box = {760, 170}, .out = &instruction}),
                   kit::Button({.label = "Got it!", .size = {480, 150}, .out = &next})});
  // Switches off the dialog's own dimming layer, if it has one, so that the layer does not darken
  // the screen behind the card and the pointer.
  if (GameObject* dim = parts.root.Find("Dim")) dim->SetActive(false);
  // The dialog is given no handle for its title, so the title's text is searched for under the
  // header. "New!" is thus just a first value that the modal can replace with the mechanic's name.
  // If the header or its text is not found, the field stays unset.
  if (GameObject* header = parts.panel.Find("Header"))
    if (auto* text = header->GetInChildren<engine::Text>()) modal._mechanicNameText = *text;
  // Used without a null check, so the dialog must have made the button by this point.
  next->gameObject().SetName("continue");
  modal._tapToContinueButton = next;
  modal._instructionText = instruction;
  // A fixed height, set after the dialog is complete. The picture's 300, the words' 170 and the
  // button's 150 take 620 of the 760 and leave 140 for the spaces between and around them. Recount
  // this when a row is added or made taller.
  parts.panel.GetOrAdd<RectTransform>().sizeDelta.y = 760;
  // The modal gets the panel as well as the pointer's holder, so it can place the card and the
  // pointer independently of each other.
  modal._instructionPanel = parts.panel;
}

}  // namespace

// The builder captures nothing, so the plain function is passed as it is. The table of looks is
// made when a card or a picture is first built, not at registration.
void RegisterNewMechanicModal(engine::World& world) {
  world.RegisterTemplate(std::string(data::Constant::MODAL_NEW_MECHANIC), BuildNewMechanic);
}

}  // namespace content
