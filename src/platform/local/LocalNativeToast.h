#pragma once
// This machine's native toast: it has no toast service, so each text is logged as info ("native toast: <text>")
// and given to a drawing sink, which shows it over the game (the game passes its own toast layer).
#include <functional>
#include <string>
#include <string_view>

#include "platform/Log.h"
#include "platform/NativeToast.h"

namespace platform::local {

class LocalNativeToast final : public NativeToast {
 public:
  // `log` must outlive this; an empty `draw` only logs.
  LocalNativeToast(LogOutput& log, std::function<void(std::string)> draw);
  void ShowShort(std::string_view text) override;

 private:
  LogOutput& _log;
  std::function<void(std::string)> _draw;
};

}  // namespace platform::local
