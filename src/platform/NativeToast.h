#pragma once
// The operating system's own short toast: a line of text that floats over whatever is on screen for a couple of
// seconds and takes no input. Phones post it to their toast service; this machine has none (see
// platform/local/LocalNativeToast.h). Main thread only.
#include <string_view>

namespace platform {

class NativeToast {
 public:
  virtual ~NativeToast() = default;
  // Shows `text` for the short duration and returns at once; several may show together.
  virtual void ShowShort(std::string_view text) = 0;
};

}  // namespace platform
