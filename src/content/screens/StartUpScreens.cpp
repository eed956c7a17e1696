/*
 * Builds the full-window canvases that hide the game during start-up, scene changes and a lost
 * connection. Each template builder puts a canvas and a core component on its root, then builds
 * the art beneath and hands the pieces to the component's fields. The start-up cover is built by a
 * direct call instead, with the same cover art and canvas order as the scene manager, so that one
 * can replace the other unnoticed. The skin is read while building, not while registering.
 */
#include "content/screens/StartUpScreens.h"

#include "content/kit/Kit.h"
#include "content/kit/Skin.h"
#include "core/InternetRequireScreen.h"
#include "core/scene/InitializerLoadingPanel.h"
#include "core/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

namespace content {

using engine::CanvasGroup;
using engine::GameObject;
using engine::RectTransform;
using engine::Vec2;

namespace {

using kit::Stretched;

// The logo in the same place on every cover and on the loading panel, so that one hands over to the other without
// a second logo showing through.
constexpr Vec2 logoSize{860, 307};
constexpr Vec2 logoAt{0, 260};  // above the middle

// A canvas that fills the whole window whatever its aspect, since a cover must hide everything.
void FullWindowCanvas(GameObject& root, int sortOrder) {
  auto& canvas = root.Add<engine::Canvas>();
  canvas.sortOrder = sortOrder;
  // The range from 0 to 100 takes in any real window: a 9:20 phone is 0.45 and a 21:9 monitor
  // about 2.33, so neither limit comes into play.
  canvas.narrowestAspect = 0;
  canvas.widestAspect = 100;
}

// The sky with the logo in it: what the player sees while a scene is swapped.
CanvasGroup& CoverArt(GameObject& parent, std::string name) {
  GameObject& cover = Stretched(parent, std::move(name));
  auto& group = cover.Add<CanvasGroup>();
  // The backdrop stretches out of proportion if it must; keeping its aspect could leave strips of
  // the scene uncovered at the edges.
  kit::AddSprite(cover, kit::Skin::Current().theme().backdropSprite).preserveAspect = false;
  kit::Picture(kit::Pinned(cover, "Logo", {0.5f, 0.5f}, logoAt, logoSize), {.sprite = "logo", .size = logoSize});
  return group;
}

void BuildSceneManager(GameObject& root) {
  auto& manager = root.Add<core::SceneManager>();
  FullWindowCanvas(root, SceneManagerSortOrder);
  manager.scenesLoadingInfo = {{.sceneStartNameFormat = "GameScene",
                                .description = "the game scene, reloaded when a level's stage fails to load",
                                .sceneLoadingMinTime = 0.5f,
                                .fadeInDelay = 0.1f,
                                .fadeInSpeed = 2.5f}};

  GameObject& fakeObject = Stretched(root, "FakeLoaderScreen");
  auto& fake = fakeObject.Add<core::SceneFakeLoaderScreen>();
  fake.rootCanvasGroup = CoverArt(fakeObject, "Cover");
  fake.fadeTransitionedImage = CoverArt(fakeObject, "Fade");
  // Both covers of this loader start hidden, unlike the pair below, where the fade image stays on.
  fake.rootCanvasGroup->gameObject().SetActive(false);
  fake.fadeTransitionedImage->gameObject().SetActive(false);
  manager.sceneFakeLoaderScreen = fake;

  GameObject& loaderObject = Stretched(root, "LoaderScreen");
  auto& loader = loaderObject.Add<core::SceneLoaderScreen>();
  loader.rootCanvasGroup = CoverArt(loaderObject, "Root");
  loader.fadeImageCanvas = CoverArt(loaderObject, "Fade");
  loader.rootCanvasGroup->gameObject().SetActive(false);  // the fade image covers the boot screen until then
  manager.sceneLoaderScreen = loader;

  GameObject& promptObject = Stretched(root, "UpdatePrompt");
  auto& prompt = promptObject.Add<core::SceneForceUpdateScreen>();
  // The dialog writes its buttons and message text straight into the component's fields, so the
  // component is added first. The message label gets no wording here; the soft and forced texts
  // are stored beside it.
  kit::DialogParts dialog =
      kit::Dialog(promptObject, {.title = "Update Ready", .close = &prompt.closeButton},
                  {kit::Inset({740, 300}, {kit::Picture({.sprite = "rocket", .size = {280, 280}})}),
                   kit::Label({.box = {740, 130}, .out = &prompt.messageText}),
                   kit::Button({.label = "Update", .out = &prompt.upgradeButton})});
  prompt.softMessage = "A new version of Vantorel is here, with fresh puzzles and fixes.";
  prompt.forcedMessage = "This version can no longer be played. Update to keep sorting cups!";
  prompt.contentObject = dialog.root;
  // Hides the dialog alone. The object that carries the component stays active, and contentObject
  // is the handle for showing the dialog later.
  dialog.root.SetActive(false);
  manager.sceneForceUpdateScreen = prompt;
}

void BuildLoadingPanel(GameObject& root) {
  const Theme& theme = kit::Skin::Current().theme();
  FullWindowCanvas(root, LoadingPanelSortOrder);
  auto& panel = root.Add<core::InitializerLoadingPanel>();
  // The bar's run is for show: short enough that a new player has the first board in hand within two seconds
  // of launch, long enough to be read.
  panel.fakeProgressMinDuration = 0.6f;
  panel.fakeProgressMaxDuration = 1.0f;
  // Added to the longest bar run, the fade brings the total to 1.3 seconds, which keeps within the
  // two seconds named above.
  panel.disappearFadeOutDuration = 0.3f;
  GameObject& body = Stretched(root, "Panel");
  // The backdrop, logo, bar and hint all hang under this group, so its alpha fades the whole panel
  // at once.
  panel.rootCanvasGroup = body.Add<CanvasGroup>();
  kit::AddSprite(body, theme.backdropSprite).preserveAspect = false;
  kit::Picture(kit::Pinned(body, "Logo", {0.5f, 0.5f}, logoAt, logoSize), {.sprite = "logo", .size = logoSize});

  constexpr Vec2 barSize{720, 64};
  GameObject& bar = kit::Pinned(body, "Progress", {0.5f, 0}, {0, 420}, barSize);
  kit::AddSprite(bar, "progress_track");
  GameObject& fill = GameObject::Create("Fill", &bar);
  fill.GetOrAdd<RectTransform>().Stretch({6, 6}, {6, 6});
  engine::Image& fillImage = kit::AddSprite(fill, "progress_fill_green");
  // The fill is revealed by fraction and not resized: inset by 6 on each side it is 708 wide, so
  // an amount of 0.25 shows 177 of it. It starts at 0 to agree with the "0%" label.
  fillImage.fillMethod = engine::FillMethod::Horizontal;
  fillImage.fillAmount = 0;
  panel.progressBar = fillImage;
  kit::Label(kit::Pinned(bar, "Percent", {0.5f, 0.5f}, {0, 2}, {300, barSize.y}), {.text = "0%",
                                                                                   .size = theme.fonts.caption,
                                                                                   .ink = kit::Ink::Bright,
                                                                                   .box = {300, barSize.y},
                                                                                   .out = &panel.progressText});
  kit::Label(
      kit::Pinned(body, "Hint", {0.5f, 0}, {0, 330}, {760, 70}),
      {.text = "Filling the cups…", .size = theme.fonts.caption * 1.2f, .ink = kit::Ink::Bright, .box = {760, 70}});
}

void BuildInternetRequired(GameObject& root) {
  // At 19500 this covers the loading panel at 19000 but stays under the scene manager's covers at
  // 20000.
  FullWindowCanvas(root, InternetRequiredSortOrder);
  auto& screen = root.Add<core::SceneInternetRequireScreen>();
  kit::DialogParts dialog =
      kit::Dialog(root, {.title = "No Internet"},
                  {kit::Inset({740, 300}, {kit::Picture({.sprite = "no_signal", .size = {270, 270}})}),
                   kit::Label({.text = "Please connect to the internet to keep playing.", .box = {740, 130}}),
                   kit::Label({.text = "Waiting for a connection…", .ink = kit::Ink::Soft})});
  screen.panel = dialog.root;
  // The root and its component stay active while the dialog waits hidden.
  dialog.root.SetActive(false);
}

}  // namespace

// Must name each sprite that CoverArt draws. A picture added there and not here could be missing
// from the window's first frame.
std::vector<std::string> StartUpCoverPictures(const Theme& theme) {
  return {std::string(theme.backdropSprite), "logo"};
}

// No component is added and the returned group is dropped, since nothing here fades this cover.
void BuildStartUpCover(GameObject& root) {
  FullWindowCanvas(root, SceneManagerSortOrder);
  CoverArt(root, "Cover");
}

void RegisterStartUpScreens(engine::World& world) {
  world.RegisterTemplate(SceneManagerKey, BuildSceneManager);
  world.RegisterTemplate(LoadingPanelKey, BuildLoadingPanel);
  world.RegisterTemplate(InternetRequiredKey, BuildInternetRequired);
}

}  // namespace content
