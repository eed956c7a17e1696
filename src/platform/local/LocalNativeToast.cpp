/*
 * Logs each toast text first, then hands a copy of it to the drawing callback when there is one.
 */
#include "platform/local/LocalNativeToast.h"

#include <utility>

namespace platform::local {

LocalNativeToast::LocalNativeToast(LogOutput& log, std::function<void(std::string)> draw)
    : _log(log), _draw(std::move(draw)) {}

void LocalNativeToast::ShowShort(std::string_view text) {
  _log.Write("info", std::string("native toast: ").append(text));
  if (_draw) _draw(std::string(text));
}

}  // namespace platform::local
