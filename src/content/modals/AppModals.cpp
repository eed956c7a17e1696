// The settings, rate-us and gift-code modals.
#include "content/modals/AppModals.h"

#include <string>

#include "content/devtools/DeveloperTools.h"
#include "content/kit/Kit.h"
#include "content/kit/Skin.h"
#include "content/kit/TextInput.h"
#include "data/definitions/Constant.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "ui/modals/GiftcodeModal.h"
#include "ui/modals/RateUsModal.h"
#include "ui/modals/SettingsModal.h"

namespace content {

namespace {

using kit::CurrentTheme;
using kit::HideDialogDim;
using kit::ModalRoot;
using kit::RowNode;

using engine::GameObject;
using engine::Vec2;
using engine::Weak;

// ---- Settings -----------------------------------------------------------------------------------------------------

// A switch drawn as two faces, on and off, under one button; the settings toggle shows one of them.
GameObject& SwitchButton(GameObject& parent, std::string name, ui::SettingToggleButton& toggle) {
  constexpr Vec2 size{176, 104};
  // Distance of the knob's centre from the middle of the switch: (176 - 96) * 0.5 - 4 = 36. The
  // knob's outer edge then lies 36 + 48 = 84 from the middle, 4 short of the switch's edge at 88.
  // Off uses -36 and On uses +36.
  constexpr float knob = 96, travel = (size.x - knob) * 0.5f - 4;
  GameObject& object = kit::Node(parent, std::move(name), size);
  // The off track sits on the switch itself, beneath both faces, so Off needs only a knob while On
  // brings its own track to cover this one. It is also the button's target graphic, so it must
  // stay in place whichever face is shown.
  engine::Image& ground = kit::AddSprite(object, "toggle_off");
  auto& button = object.Add<engine::Button>();
  button.targetGraphic = &ground;
  button.pressedScale = CurrentTheme().sizes.buttonPressScale;
  GameObject& off = kit::Pinned(object, "Off", {0.5f, 0.5f}, {0, 0}, size);
  kit::Picture(kit::Pinned(off, "Knob", {0.5f, 0.5f}, {-travel, 0}, {knob, knob}),
               {.sprite = "toggle_knob", .size = {knob, knob}});
  GameObject& on = kit::Pinned(object, "On", {0.5f, 0.5f}, {0, 0}, size);
  // The lit track covers the whole switch; with raycasts off it lets the tap through to the ground
  // image that the button uses.
  kit::AddSprite(on, "toggle_on").raycastTarget = false;
  kit::Picture(kit::Pinned(on, "Knob", {0.5f, 0.5f}, {travel, 0}, {knob, knob}),
               {.sprite = "toggle_knob", .size = {knob, knob}});
  // Both faces are left active here; the toggle gets the button and the two faces and has to
  // choose between them.
  toggle._toggleButton = button;
  toggle._isOnVisualObject = on;
  toggle._isOffVisualObject = off;
  return object;
}

// One line of the settings list: an icon, a name and the switch at the right.
void ToggleRow(GameObject& parent, const char* name, const char* icon, const char* label,
               Weak<ui::SettingToggleButton>& out) {
  GameObject& row = kit::ListRow(parent, {.size = {780, 128}});
  // Replaces the name the kit gave the row, so that each line can be told apart: "music" gives
  // "Row_music", with the switch inside it named "music".
  row.SetName(std::string("Row_") + name);
  kit::Picture(row, {.sprite = icon, .size = {88, 88}});
  GameObject& text = kit::Label(row, {.text = label, .size = CurrentTheme().fonts.body * 1.1f, .box = {400, 90}});
  // Label hands back the object, not its Text, so the component is looked up; the alignment is
  // simply skipped when there is none.
  if (auto* t = text.Get<engine::Text>()) t->horizontal = engine::HorizontalAlign::Left;
  // The toggle component lives on the row, not on the switch, and must exist before SwitchButton,
  // which fills in its fields.
  auto& toggle = row.Add<ui::SettingToggleButton>();
  SwitchButton(row, name, toggle);
  out = toggle;
}

// A small link line: soft text that is a button tall enough for a finger.
kit::Part LinkButton(std::string label, Weak<engine::Button>* out) {
  // Nothing is built until the returned part is called with a parent. The label is moved into the
  // closure, but out is kept as a bare pointer, so the handle it points to must still be alive
  // when the part runs.
  return [label = std::move(label), out](GameObject& parent) {
    GameObject& object = kit::Node(parent, "Link", {360, 96});
    // The clear image draws nothing; it gives the button a 360 by 96 area to be hit, larger than
    // the words.
    auto& hit = object.Add<engine::Image>();
    hit.color = engine::Color::Clear();
    auto& button = object.Add<engine::Button>();
    button.targetGraphic = &hit;
    button.pressedScale = CurrentTheme().sizes.buttonPressScale;
    kit::Label(object,
               {.text = label, .size = CurrentTheme().fonts.caption * 1.05f, .ink = kit::Ink::Soft, .box = {360, 80}});
    // A caller that doesn't need the button may pass null.
    if (out) *out = button;
  };
}

// The community button with its reward badge straddling its top edge, above the label; returns the badge. The
// badge is the button's own child, placed on the button's rectangle, so that it stays clear of the label whatever
// the row around the button makes of its slot, and presses with it.
GameObject& CommunityButton(GameObject& parent, Vec2 size, kit::ButtonStyle style, std::string label,
                            Weak<engine::Button>& out, Weak<engine::Text>& reward) {
  // The slot is what the parent's layout places and sizes; the button is built inside it, and the
  // badge inside the button.
  GameObject& slot = kit::Node(parent, "Community", size);
  GameObject& button =
      kit::Button(slot, {.style = style, .label = std::move(label), .icon = "community", .size = size, .out = &out});
  GameObject& tag = kit::Pinned(button, "Reward", {1, 1}, {-80, 44}, {200, 80});
  // Takes the badge out of any layout on the button, which would otherwise line it up with the
  // icon and label and lose the pinned position.
  tag.Add<engine::LayoutElement>().ignoreLayout = true;
  kit::AddSprite(tag, "price_tag").raycastTarget = false;
  GameObject& line = RowNode(tag, "Line", {200, 80}, 6);
  kit::Picture(line, {.sprite = "coin", .size = {56, 56}});
  // "1000" is only the text at build time; the handle in reward goes to the modal as
  // _facebookJoinedCoinResourceText, so the amount can be set there.
  kit::Label(line, {.text = "1000",
                    .size = CurrentTheme().fonts.caption * 1.1f,
                    .ink = kit::Ink::Bright,
                    .box = {120, 70},
                    .out = &reward});
  return tag;
}

// Builds both forms of the dialog: the pause form in a level and the settings form in the menu.
// The parts fill the local handles through references, so kit::Dialog has to run them before it
// returns; the handles are then copied into the modal, which outlives these locals.
void BuildSettings(GameObject& root, bool inLevel) {
  auto& modal = ModalRoot(root).Add<ui::SettingsModal>();
  // Home belongs to the level form, gift code and restore to the menu form. The Home button is
  // built in both forms, so its flag matters even where the button exists.
  modal._showHomeButton = inLevel;
  modal._showGiftcodeButton = !inLevel;
  modal._showRestorePurchaseButton = !inLevel;
  modal.closeOnBackdropTap = true;
  const Theme& theme = CurrentTheme();
  Weak<engine::Button> close, support, gift, community, privacy, terms, playerId, home, language, restore, resume;
  Weak<engine::Text> reward, version, playerText;
  // Set by the one CommunityButton call that runs: in the Help row in a level, in the main action
  // part in the menu.
  GameObject* badge = nullptr;
  kit::DialogParts parts = kit::Dialog(
      root, {.title = inLevel ? "Paused" : "Settings", .width = 900, .close = &close},
      {[&](GameObject& parent) {
         ToggleRow(parent, "music", "music_on", "Music", modal._musicSettingToggleButton);
         ToggleRow(parent, "sound", "sound_on", "Sound", modal._soundSettingToggleButton);
         ToggleRow(parent, "vibration", "vibration", "Vibration", modal._vibrationSettingToggleButton);
       },
       [&](GameObject& parent) {
         // Two buttons of 385 and the gap of 30 fill the row: 385 + 30 + 385 = 800.
         GameObject& row = RowNode(parent, "Help", {800, 150}, 30);
         kit::Button(row, {.style = kit::ButtonStyle::Neutral,
                           .label = "Support",
                           .icon = "mail",
                           .size = {385, 140},
                           .out = &support});
         if (inLevel) {
           badge = &CommunityButton(row, {385, 140}, kit::ButtonStyle::Neutral, "Community", community, reward);
         } else {
           // Built only in the menu, so in a level the gift handle stays empty.
           kit::Button(row, {.style = kit::ButtonStyle::Pay,
                             .label = "Gift Code",
                             .icon = "gift",
                             .size = {385, 140},
                             .out = &gift});
         }
         // In a level there is no restore; the hidden button keeps the modal's wiring whole.
         if (inLevel)
           kit::Button(row,
                       {.style = kit::ButtonStyle::Neutral, .label = "Restore", .size = {385, 140}, .out = &restore});
         kit::Button(row,
                     {.style = kit::ButtonStyle::Neutral, .label = "Language", .size = {385, 140}, .out = &language});
         kit::Button(
             row,
             {.style = kit::ButtonStyle::Danger, .label = "Home", .icon = "home", .size = {385, 140}, .out = &home});
       },
       [&](GameObject& parent) {
         // In a level this part adds nothing. The restore handle was already filled in the Help
         // row, so in either form exactly one button is bound to it.
         if (!inLevel) {
           // Room under it for the community reward's tag, which stands above its button.
           GameObject& row = RowNode(parent, "Store", {800, 150}, 0);
           kit::Button(row, {.style = kit::ButtonStyle::Neutral,
                             .label = "Restore Purchases",
                             .icon = "shop",
                             .size = {800, 115},
                             .out = &restore});
         }
       },
       [&](GameObject& parent) {
         // The one main action: back to the level, or, in the menu, the community and its reward.
         if (inLevel) {
           // No style is given, so the button takes the kit's default. In the menu this branch is
           // skipped and resume stays empty.
           kit::Button(parent, {.label = "Resume", .icon = "play", .size = {800, 150}, .out = &resume});
         } else {
           badge = &CommunityButton(parent, {800, 150}, kit::ButtonStyle::Go, "Join Our Community", community, reward);
         }
       },
       [&](GameObject& parent) {
         GameObject& row = RowNode(parent, "Links", {800, 96}, 40);
         // LinkButton returns a part; calling it on the row at once builds the link while the
         // local handle is still in scope.
         LinkButton("Privacy Policy", &privacy)(row);
         LinkButton("Terms of Service", &terms)(row);
       },
       [&](GameObject& parent) {
         GameObject& row = RowNode(parent, "About", {800, 96}, 20);
         GameObject& versionLabel = kit::Label(
             row,
             {.text = "v1.0.0", .size = theme.fonts.caption, .ink = kit::Ink::Soft, .box = {150, 60}, .out = &version});
         versionLabel.SetName("version");
         AddDebugGestureArea(versionLabel);  // the developer panel's hidden way in
         // Named directly here, which is why playerId is missing from the NameButton calls below.
         GameObject& idButton = kit::Node(row, "player_id", {600, 96});
         // The unseen image spans the full 600 by 96, so a tap on the text, the copy icon or the
         // gap between them counts as the same button.
         auto& hit = idButton.Add<engine::Image>();
         hit.color = engine::Color::Clear();
         auto& button = idButton.Add<engine::Button>();
         button.targetGraphic = &hit;
         button.pressedScale = theme.sizes.buttonPressScale;
         GameObject& line = RowNode(idButton, "Line", {600, 96}, 12);
         // The modal receives this text as _playerIdText. The line fits its box: 470 for the text,
         // a gap of 12 and 56 for the icon make 538 of 600.
         kit::Label(line, {.text = "PlayerId:",
                           .size = theme.fonts.caption,
                           .ink = kit::Ink::Soft,
                           .box = {470, 60},
                           .out = &playerText});
         kit::Picture(line, {.sprite = "copy", .size = {56, 56}});
         playerId = button;
       }});
  HideDialogDim(parts);
  // Naming waits until the dialog is built, because the handles are empty before that. One is
  // still empty here in each form, gift in a level and resume in the menu, so NameButton must
  // accept an empty handle.
  kit::NameButton(close, "close");
  kit::NameButton(support, "support");
  kit::NameButton(gift, "giftcode");
  kit::NameButton(community, "community");
  kit::NameButton(privacy, "privacy");
  kit::NameButton(terms, "terms");
  kit::NameButton(home, "home");
  kit::NameButton(language, "language");
  kit::NameButton(restore, "restore");
  kit::NameButton(resume, "resume");
  // From here the modal holds its own handles. A button added to the dialog needs both its local
  // handle and a line here, or the modal never learns of it.
  modal._resumeButton = resume;
  modal._closeButton = close;
  modal._supportButton = support;
  modal._giftcodeButton = gift;
  modal._facebookButton = community;
  modal._privacyPolicyButton = privacy;
  modal._termOfServiceButton = terms;
  modal._playerIdButton = playerId;
  modal._homeButton = home;
  modal._languageButton = language;
  modal._restorePurchaseButton = restore;
  modal._facebookJoinedCoinResourceText = reward;
  modal._versionText = version;
  modal._playerIdText = playerText;
  if (badge) modal.socialJoinGroupReward = *badge;
}

// ---- Rate us ------------------------------------------------------------------------------------------------------

// Five stars in a row, each an unlit star with its lit one over it; with buttons when the player picks from them.
void StarRow(GameObject& parent, std::string name, float side, bool pickable, std::vector<ui::StarGroup>& out) {
  // The five stars fit the width: with side 120 they take 5 * 120 + 4 * 14 = 656 of 800, and the
  // row is 140 tall.
  GameObject& row = RowNode(parent, std::move(name), {800, side + 20}, 14);
  for (int i = 0; i < 5; ++i) {
    GameObject& star = kit::Node(row, "star_" + std::to_string(i + 1), {side, side});
    engine::Image& unlit = kit::AddSprite(star, "star_empty");
    GameObject& lit = kit::Pinned(star, "Lit", {0.5f, 0.5f}, {0, 0}, {side, side});
    // The lit star covers the unlit one exactly, so it must let taps through to the image the
    // button uses.
    kit::AddSprite(lit, "star").raycastTarget = false;
    // Counts start at one: the third star, i = 2, is "star_3" with starsCount 3. rateButton stays
    // empty in a row that is only for show.
    ui::StarGroup group{.starsCount = i + 1, .enabledStarObject = lit, .rateButton = {}};
    if (pickable) {
      auto& button = star.Add<engine::Button>();
      button.targetGraphic = &unlit;
      button.pressedScale = 0.88f;
      group.rateButton = button;
    } else {
      unlit.raycastTarget = false;
    }
    // Groups are appended from left to right and out is not cleared first, so each vector should
    // be filled by one call only.
    out.push_back(group);
  }
}

// Puts two panels of the same size in one dialog, one for asking and one for thanks, and leaves
// only the first active. Each panel has its own star row and its own list of star groups in the
// modal.
void BuildRateUs(GameObject& root) {
  auto& modal = ModalRoot(root).Add<ui::RateUsModal>();
  const Theme& theme = CurrentTheme();
  Weak<engine::Button> close, submit, later, ok;
  // The panels are made inside the parts, so their addresses are carried out here for the binding
  // after the dialog is built.
  GameObject* before = nullptr;
  GameObject* after = nullptr;
  kit::DialogParts parts = kit::Dialog(
      root, {.title = "Rate Us", .width = 900, .close = &close},
      {[&](GameObject& parent) {
         GameObject& panel = kit::Node(parent, "BeforeSubmit", {820, 780});
         auto& column = panel.Add<engine::VerticalLayoutGroup>();
         column.spacing = theme.sizes.spacing;
         column.childAlignment = {0.5f, 0.5f};
         // The column sets its children's sizes but, with expanding off below, does not stretch
         // them to use up spare room.
         column.controlChildWidth = column.controlChildHeight = true;
         column.expandChildWidth = column.expandChildHeight = false;
         kit::Inset(panel, {760, 220});
         // The inset is found again by name, and the result is used without a check, so this line
         // must follow kit::Inset and depends on the child being called "Inset".
         kit::Picture(*panel.Find("Inset"), {.sprite = "heart", .size = {180, 180}});
         kit::Label(panel, {.text = "Enjoying Vantorel?", .size = theme.fonts.heading});
         kit::Label(panel, {.text = "Tap the stars to tell us how you like it.",
                            .size = theme.fonts.body,
                            .ink = kit::Ink::Soft,
                            .box = {760, 110}});
         StarRow(panel, "Stars", 120, true, modal._beforeSubmitStarGroups);
         GameObject& buttons = RowNode(panel, "Buttons", {800, 150}, 30);
         kit::Button(buttons,
                     {.style = kit::ButtonStyle::Neutral, .label = "Later", .size = {300, 140}, .out = &later});
         kit::Button(buttons, {.label = "Submit", .size = {420, 150}, .out = &submit});
         before = &panel;
       },
       [&](GameObject& parent) {
         GameObject& panel = kit::Node(parent, "AfterSubmit", {820, 780});
         auto& column = panel.Add<engine::VerticalLayoutGroup>();
         column.spacing = theme.sizes.spacing;
         column.childAlignment = {0.5f, 0.5f};
         column.controlChildWidth = column.controlChildHeight = true;
         column.expandChildWidth = column.expandChildHeight = false;
         kit::Inset(panel, {760, 220});
         kit::Picture(*panel.Find("Inset"), {.sprite = "trophy", .size = {190, 190}});
         kit::Label(panel, {.text = "Thank You!", .size = theme.fonts.heading});
         kit::Label(panel, {.text = "Your stars help other players find us.",
                            .size = theme.fonts.body,
                            .ink = kit::Ink::Soft,
                            .box = {760, 110}});
         // Not pickable: these stars get no buttons and ignore taps, and only show a rating.
         StarRow(panel, "Stars", 120, false, modal._afterSubmitStarGroups);
         kit::Button(panel, {.label = "OK", .size = {420, 150}, .out = &ok});
         after = &panel;
       }});
  HideDialogDim(parts);
  kit::NameButton(close, "close");
  kit::NameButton(submit, "submit");
  kit::NameButton(later, "later");
  kit::NameButton(ok, "ok");
  modal._closeButton = close;
  modal._submitButton = submit;
  modal._laterButton = later;
  modal._okButton = ok;
  if (before) modal._beforeSubmitPanel = *before;
  if (after) {
    modal._afterSubmitPanel = *after;
    // Done last, once the stars and the OK button are built and bound, so the dialog opens on the
    // asking panel.
    after->SetActive(false);
  }
}

// ---- Gift code ----------------------------------------------------------------------------------------------------

void BuildGiftcode(GameObject& root) {
  // Nothing here depends on a mode, so the contents are a fixed list of ready-made kit parts
  // instead of lambdas; the handles are filled while kit::Dialog runs them.
  auto& modal = ModalRoot(root).Add<ui::GiftcodeModal>();
  modal.closeOnBackdropTap = true;
  const Theme& theme = CurrentTheme();
  Weak<engine::Button> close, redeem;
  Weak<engine::InputField> field;
  kit::DialogParts parts = kit::Dialog(
      root, {.title = "Gift Code", .width = 860, .close = &close},
      {kit::Inset({740, 240}, {kit::Picture({.sprite = "gift", .size = {200, 200}})}),
       kit::Label(
           {.text = "Got a code from us? Type it in to claim your gift.", .size = theme.fonts.body, .box = {740, 120}}),
       kit::TextInput({.placeholder = "Enter code", .size = {700, 130}, .characterLimit = 24, .out = &field}),
       kit::Button({.label = "Redeem", .size = {520, 150}, .out = &redeem})});
  HideDialogDim(parts);
  kit::NameButton(close, "close");
  kit::NameButton(redeem, "redeem");
  // The input field is not a button, so it is named by hand, and only if the handle was filled.
  if (engine::InputField* input = field.Get()) input->gameObject().SetName("code");
  modal._closeButton = close;
  modal._redeemButton = redeem;
  modal._codeInputfield = field;
}

}  // namespace

// Ties each modal's id to the function that builds it on a given root. These ids must match the
// ones used to open the modals.
void RegisterAppModals(engine::World& world) {
  // A template builder takes only the root, so the two settings ids wrap the same function in
  // lambdas that fix inLevel: false for the menu, true for the level below.
  world.RegisterTemplate(std::string(data::Constant::MODAL_MENU_SETTINGS),
                         [](GameObject& root) { BuildSettings(root, false); });
  world.RegisterTemplate(std::string(data::Constant::MODAL_SETTINGS),
                         [](GameObject& root) { BuildSettings(root, true); });
  world.RegisterTemplate(std::string(data::Constant::MODAL_RATE_US), BuildRateUs);
  world.RegisterTemplate(std::string(data::Constant::MODAL_GIFTCODE), BuildGiftcode);
}

}  // namespace content
