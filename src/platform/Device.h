#pragma once
// What the game may ask of the device: facts about it, the clipboard, haptics, and opening links in the
// desktop's browser or mail program. Main thread only.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Log.h"
#include "platform/Result.h"

namespace platform {

struct DeviceFacts {
  int memoryMb = 0;  // installed memory
  std::string deviceName;
  std::string platformName = "Linux";
  std::string appVersion;
  bool online = true;  // whether the network is reachable

  // The machine's own facts: memory from the system, the device name from the firmware's product name (or
  // "Linux PC"), online.
  static DeviceFacts FromSystem(std::string appVersion);
};

enum class HapticKind { Light, Medium, Heavy };

// Starts a program with these arguments and does not wait for it: no shell is involved, argv[0] is looked up
// in PATH, and the program is detached so that it outlives the game and leaves no zombie. Fails when the
// program cannot be started.
Status LaunchDetached(const std::vector<std::string>& argv);
using Launcher = std::function<Status(const std::vector<std::string>& argv)>;

// Every byte except the unreserved characters (letters, digits, "-._~") as %XX.
std::string PercentEncode(std::string_view text);
// "mailto:<address>?subject=<subject>&body=<body>", subject and body percent-encoded.
std::string MailtoLink(std::string_view address, std::string_view subject, std::string_view body);

class Device {
 public:
  // `log` must outlive the device; `launcher` starts the link opener (tests pass a recorder).
  Device(DeviceFacts facts, LogOutput& log, Launcher launcher = LaunchDetached);

  const DeviceFacts& Facts() const { return _facts; }
  // The facts may be changed: the driver and tests set memory, names and reachability.
  DeviceFacts& Facts() { return _facts; }

  // The clipboard's text; needs the window's video system (empty without it).
  std::string ClipboardText() const;
  Status SetClipboardText(std::string_view text);

  // Desktops have no haptics: calls are only recorded, when enabled, for tests and the driver.
  bool HasHaptics() const { return false; }
  void SetHapticsEnabled(bool enabled) { _hapticsEnabled = enabled; }
  bool HapticsEnabled() const { return _hapticsEnabled; }
  void Haptic(HapticKind kind);
  const std::vector<HapticKind>& HapticCalls() const { return _haptics; }
  void ClearHapticCalls() { _haptics.clear(); }

  // Opens an http, https or mailto link with xdg-open. Any other link, or one holding spaces or control
  // characters, is refused and logged as a warning.
  Status OpenLink(std::string_view url);
  // Opens the support mail: MailtoLink of the three.
  Status OpenSupportMail(std::string_view address, std::string_view subject, std::string_view body) {
    return OpenLink(MailtoLink(address, subject, body));
  }

 private:
  DeviceFacts _facts;
  LogOutput& _log;
  Launcher _launcher;
  bool _hapticsEnabled = true;
  std::vector<HapticKind> _haptics;
};

}  // namespace platform
