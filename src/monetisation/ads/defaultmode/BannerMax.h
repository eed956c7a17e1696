#pragma once
// The banner of both mediation modes: one unit at the bottom centre, created once (not while ads are removed)
// and then shown or hidden as the game last asked. It counts as showing only once it has paid an impression.
#include <memory>
#include <string>

namespace monetisation {

class BannerMax {
 public:
  // Keeps the id, listens to the unit's loads and paid impressions, and creates the banner.
  void Init(std::string bannerId);
  void Show();
  void Hide();
  // Destroys the banner; the next Show creates it again.
  void DestroyBanner();
  bool IsBannerShowing() const { return _showing == Showing::Yes; }
  const std::string& BannerId() const { return _bannerId; }

 private:
  enum class Showing { Unknown, Yes, No };
  enum class Wanted { Unknown, Show, Hide };
  void CreateBanner();
  void ApplyWanted();
  void RealShow();
  void RealHide();
  void OnBannerLoaded();
  void OnBannerDisplayed();

  std::string _bannerId;
  Showing _showing = Showing::Unknown;
  Wanted _wanted = Wanted::Unknown;
  bool _created = false;
  std::shared_ptr<const bool> _alive = std::make_shared<const bool>(true);
};

}  // namespace monetisation
