// The look of the sandbox store's dialog: a plain card that cannot be mistaken for a real payment sheet.
#include <array>
#include <string>

#include "content/kit/Kit.h"
#include "content/kit/Skin.h"
#include "content/monetisation/SandboxStoreLook.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "monetisation/iap/IapControl.h"
#include "monetisation/iap/SandboxStoreDialog.h"

namespace content {
namespace {

using platform::PurchaseFailureReason;

// Builds the test purchase dialog and hands its controls to a SandboxStoreDialog component. The
// table of reasons and labels drives the failure buttons twice: first to lay out and name one
// button per entry, then to pair each button with its reason on the component. The component is
// added before the dialog's sections because the product and price labels write their handles
// straight into it, while the buttons go through locals that are copied once the sections have
// run.
struct FailLabel {
  PurchaseFailureReason reason;
  const char* label;
};
// Every reason the store can give, in words a tester reads at a glance.
constexpr std::array<FailLabel, platform::PurchaseFailureReasonCount> failLabels{{
    {PurchaseFailureReason::PurchasingUnavailable, "Unavailable"},
    {PurchaseFailureReason::ExistingPurchasePending, "Pending"},
    {PurchaseFailureReason::ProductUnavailable, "No Product"},
    {PurchaseFailureReason::SignatureInvalid, "Bad Signature"},
    {PurchaseFailureReason::UserCancelled, "Cancelled"},
    {PurchaseFailureReason::PaymentDeclined, "Declined"},
    {PurchaseFailureReason::DuplicateTransaction, "Duplicate"},
    {PurchaseFailureReason::ValidationFailure, "Not Valid"},
    {PurchaseFailureReason::StoreNotConnected, "Offline"},
    {PurchaseFailureReason::PurchaseMissing, "Missing"},
    {PurchaseFailureReason::Unknown, "Unknown"},
}};

// Two cells and one gap make a grid 2 * 360 + 10 = 730 wide, which fits beside the 740 wide
// labels.
constexpr float FailWidth = 360;
constexpr float FailHeight = 100;
constexpr float FailGap = 10;

void BuildSandboxStore(engine::GameObject& root) {
  root.Add<engine::Canvas>().sortOrder = 30500;  // over the wait screen, under the touch rings
  engine::GameObject& layer = engine::GameObject::Create("Layer", &root);
  layer.GetOrAdd<engine::RectTransform>().Stretch();
  auto& dialog = root.Add<monetisation::SandboxStoreDialog>();
  const Theme& theme = kit::Skin::Current().theme();
  engine::Weak<engine::Button> approve, cancel;
  // Indexed like failLabels: fails[i] is the button for failLabels[i]. The pairing at the end
  // relies on it.
  std::array<engine::Weak<engine::Button>, failLabels.size()> fails;
  // Rounds up so that an odd count gets a row for its last button: 11 labels give (11 + 1) / 2 = 6
  // rows.
  constexpr int rows = int(failLabels.size() + 1) / 2;
  kit::Dialog(
      layer, {.title = "Test Purchase", .width = 860},
      {kit::Picture({.sprite = "shop", .size = {120, 120}}),
       kit::Label({.text = "", .size = theme.fonts.heading, .box = {740, 70}, .out = &dialog._productText}),
       kit::Label(
           {.text = "", .size = theme.fonts.body, .ink = kit::Ink::Soft, .box = {740, 60}, .out = &dialog._priceText}),
       kit::Label(
           {.text = "This is the test store. No money is charged.", .size = theme.fonts.body, .box = {740, 110}}),
       kit::Button({.style = kit::ButtonStyle::Go, .label = "Approve", .size = {600, 120}, .out = &approve}),
       kit::Button({.style = kit::ButtonStyle::Neutral, .label = "Cancel", .size = {600, 120}, .out = &cancel}),
       kit::Label(
           {.text = "Or fail it with a reason:", .size = theme.fonts.caption, .ink = kit::Ink::Soft, .box = {740, 50}}),
       [&](engine::GameObject& parent) {
         // Six rows and the five gaps between them come to 6 * 100 + 5 * 10 = 650.
         float height = rows * FailHeight + (rows - 1) * FailGap;
         engine::GameObject& grid = kit::Node(parent, "Reasons", {2 * FailWidth + FailGap, height});
         for (size_t i = 0; i < failLabels.size(); ++i) {
           // Two to a row, hung from the grid's top edge; a last one alone sits in the middle.
           bool alone = i + 1 == failLabels.size() && i % 2 == 0;
           // In units of one column step, 370: the left cell sits at -185 and the right at +185,
           // which leaves the gap of 10 between two cells of 360. Index 10 of 11 is last and even,
           // so it gets 0.
           float column = alone ? 0.0f : (i % 2 == 0) ? -0.5f : 0.5f;
           size_t rowIndex = i / 2;
           float row = float(rowIndex);
           // Rows go down from the top anchor in steps of 110, so index 10, in row 5, hangs at
           // -550.
           engine::GameObject& cell =
               kit::Pinned(grid, "Cell", {0.5f, 1.0f}, {column * (FailWidth + FailGap), -row * (FailHeight + FailGap)},
                           {FailWidth, FailHeight});
           engine::GameObject& button = kit::Button(cell, {.style = kit::ButtonStyle::Danger,
                                                           .label = failLabels[i].label,
                                                           .size = {FailWidth, FailHeight},
                                                           .out = &fails[i]});
           // The name is built from the reason, not the label, so rewording a label leaves the
           // button's name alone.
           button.SetName("fail_" + std::string(platform::NameOf(failLabels[i].reason)));
         }
       }});
  if (engine::Button* b = approve.Get()) b->gameObject().SetName("approve");
  if (engine::Button* b = cancel.Get()) b->gameObject().SetName("cancel");
  dialog._approveButton = approve;
  dialog._cancelButton = cancel;
  // Runs after Dialog, which filled fails; before it, the reasons would be paired with empty
  // handles.
  for (size_t i = 0; i < failLabels.size(); ++i) dialog._failButtons.emplace_back(failLabels[i].reason, fails[i]);
}

}  // namespace

void RegisterSandboxStoreDialog(engine::World& world) {
  world.RegisterTemplate(std::string(monetisation::IapControl::SandboxDialogKey), BuildSandboxStore);
}

}  // namespace content
