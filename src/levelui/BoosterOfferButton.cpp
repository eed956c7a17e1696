/*
 * Pops the offer button in and out and turns a watched video into a booster. Setup comes first, as
 * it binds the tap. ShowOffer then starts a showing, a tap asks for the video, and its reward
 * grants the booster, raises BoosterTriggered and hides the offer. `_isShowed` and `_showing`
 * together decide whether a reward that arrives later still counts.
 */
#include "levelui/BoosterOfferButton.h"

#include <string>

#include "data/local/LocalDataManager.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenTransform.h"
#include "flow/GameEventDispatcher.h"
#include "levelui/BoosterButton.h"
#include "monetisation/ads/AdsManager.h"
#include "ui/UiServices.h"

namespace levelui {

engine::GameObject* GameScreenBoosterOfferButton::ShowObject() {
  if (engine::GameObject* object = _showObject.Get()) return object;
  return _offerButton ? &_offerButton->gameObject() : nullptr;
}

void GameScreenBoosterOfferButton::Setup() {
  _click.Reset();
  if (engine::Button* button = _offerButton.Get()) {
    _click = button->onClick.Subscribe([this] { OnWatchAdsOffer(); });
    button->interactable = false;
  }
  HideAtOnce();
}

void GameScreenBoosterOfferButton::ShowOffer(data::BoosterType type) {
  _isShowed = true;
  ++_showing;
  _boosterType = type;
  if (engine::Button* button = _offerButton.Get()) button->interactable = true;
  // Types count from 1 and the array from 0, so type 2 lights the picture at index 1 and turns the
  // others off.
  for (size_t i = 0; i < _boosterObjects.size(); ++i)
    if (engine::GameObject* picture = _boosterObjects[i].Get()) picture->SetActive(int(i) + 1 == int(type));
  engine::GameObject* object = ShowObject();
  if (!object) return;
  // A pop-out may still be running. Left alive, it would end by switching off the object that is
  // being shown here.
  _showTween.Kill();
  object->SetActive(true);
  object->transform().SetLocalScale(0.0f);
  _showTween = engine::TweenScale(object->transform(), 1.0f, 0.4f)
                   .SetEase(engine::Ease::OutBack)
                   .SetUnscaled()
                   .SetTarget(*object);
}

void GameScreenBoosterOfferButton::HideOffer() {
  _isShowed = false;
  if (engine::Button* button = _offerButton.Get()) button->interactable = false;
  engine::GameObject* object = ShowObject();
  if (!object || !object->ActiveSelf()) return;
  _showTween.Kill();
  Weak<engine::GameObject> held(*object);
  _showTween = engine::TweenScale(object->transform(), 0.0f, 0.3f)
                   .SetEase(engine::Ease::InBack)
                   .SetUnscaled()
                   .SetTarget(*object)
                   .OnComplete([held] {
                     // The weak handle lets the tween finish harmlessly when the object has been
                     // destroyed meanwhile.
                     if (engine::GameObject* o = held.Get()) o->SetActive(false);
                   });
}

void GameScreenBoosterOfferButton::HideAtOnce() {
  _isShowed = false;
  ++_showing;
  _showTween.Kill();
  if (engine::Button* button = _offerButton.Get()) button->interactable = false;
  if (engine::GameObject* object = ShowObject()) object->SetActive(false);
}

void GameScreenBoosterOfferButton::OnWatchAdsOffer() {
  if (!_isShowed) return;
  Weak<GameScreenBoosterOfferButton> self(*this);
  int showing = _showing;
  // The reward remembers the showing it was asked for. A video begun in showing 4 that pays after
  // showing 5 has begun finds 4 != 5 and grants nothing. HideOffer leaves the count alone, so
  // within one showing it is `_isShowed`, cleared after the first grant, that stops a second.
  auto reward = [self, showing] {
    GameScreenBoosterOfferButton* offer = self.Get();
    if (!offer || offer->_showing != showing || !offer->_isShowed) return;
    offer->RequestBooster();
  };
  std::string placement = std::string(BoosterName(_boosterType)) + "_offer";
  if (auto& show = ui::UiServices::Current().showRewardVideo)
    show(placement, std::move(reward));
  else
    monetisation::AdsManager::Instance().ShowRewardVideo(std::move(reward), placement);
}

void GameScreenBoosterOfferButton::RequestBooster() {
  data::LocalDataManager::Instance().AddResource(data::ConvertToResourceType(_boosterType), 1,
                                                 data::ResourceEarnSourceType::BoosterAdsOffer, true, true);
  if (flow::GameEventDispatcher* hub = flow::EventDispatcher()) hub->BoosterTriggered.Raise(_boosterType, true);
  HideOffer();
}

void GameScreenBoosterOfferButton::OnDestroy() {
  _showTween.Kill();
  _click.Reset();
}

}  // namespace levelui
