/*
 * Gathers facts about the machine, starts other programs, and passes clipboard and link requests
 * on to the desktop. A support mail is built by MailtoLink and then goes through the same checks
 * in OpenLink as any other link, before the launcher is called. LaunchDetached forks twice and
 * uses a pipe to learn whether the program really started.
 */
#include "platform/Device.h"

#include <SDL.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>

namespace platform {

namespace {

bool StartsWithScheme(std::string_view url, std::string_view scheme) {
  if (url.size() <= scheme.size() || url[scheme.size()] != ':') return false;
  for (size_t i = 0; i < scheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
  return true;
}

}  // namespace

DeviceFacts DeviceFacts::FromSystem(std::string appVersion) {
  DeviceFacts facts;
  facts.appVersion = std::move(appVersion);
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long pageSize = ::sysconf(_SC_PAGE_SIZE);
  // The product is taken in 64 bits: 4194304 pages of 4096 bytes are 16384 MB. If either query
  // fails, memoryMb keeps its 0.
  if (pages > 0 && pageSize > 0) facts.memoryMb = int(int64_t(pages) * pageSize / int64_t(1024 * 1024));
  // If the file cannot be opened or read, the name stays empty and the fallback below applies.
  std::ifstream product("/sys/devices/virtual/dmi/id/product_name");
  std::getline(product, facts.deviceName);
  while (!facts.deviceName.empty() && std::isspace(static_cast<unsigned char>(facts.deviceName.back())))
    facts.deviceName.pop_back();
  if (facts.deviceName.empty()) facts.deviceName = "Linux PC";
  return facts;
}

Status LaunchDetached(const std::vector<std::string>& argv) {
  if (argv.empty()) return Error{"no program to start"};
  // Built before the fork, since allocating memory in the child is not async-signal-safe. The
  // pointers borrow from `argv`, and the null entry ends the list for execvp.
  std::vector<char*> arguments;
  arguments.reserve(argv.size() + 1);
  for (const std::string& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
  arguments.push_back(nullptr);
  // The grandchild reports a failed exec through this pipe; a successful exec closes it unwritten.
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return Error{fmt::format("cannot start {}: {}", argv[0], std::strerror(errno))};
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(report[0]);
    ::close(report[1]);
    return Error{fmt::format("cannot start {}: {}", argv[0], std::strerror(errno))};
  }
  if (child == 0) {
    // Only async-signal-safe calls between fork and exec. The middle process exits at once, so the program is
    // adopted by init and never becomes our zombie.
    ::close(report[0]);
    const pid_t grandchild = ::fork();
    if (grandchild == 0) {
      ::setsid();
      ::execvp(arguments[0], arguments.data());
      const int code = errno;
      (void)!::write(report[1], &code, sizeof code);
      ::_exit(127);
    }
    ::_exit(grandchild < 0 ? 1 : 0);
  }
  ::close(report[1]);
  int status = 0;
  // Reaps the middle process, which exits right after its own fork, so this wait is short. A
  // signal merely restarts it.
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int code = 0;
  ssize_t got;
  // Blocks until the grandchild writes its errno or a successful exec closes the pipe, which reads
  // as 0 bytes. The parent's own write end must be closed by now, or that end of file would never
  // come.
  while ((got = ::read(report[0], &code, sizeof code)) < 0 && errno == EINTR) {
  }
  ::close(report[0]);
  // The middle process exits with 1 when the second fork failed; no errno is sent in that case.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return Error{fmt::format("cannot start {}", argv[0])};
  if (got == sizeof code) return Error{fmt::format("cannot start {}: {}", argv[0], std::strerror(code))};
  return {};
}

std::string PercentEncode(std::string_view text) {
  std::string encoded;
  // "a b&c" becomes "a%20b%26c".
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~')
      encoded += c;
    else
      encoded += fmt::format("%{:02X}", byte);
  }
  return encoded;
}

std::string MailtoLink(std::string_view address, std::string_view subject, std::string_view body) {
  // The address goes in as it stands. Encoding the other two keeps an '&' in the body from
  // starting a new field.
  return fmt::format("mailto:{}?subject={}&body={}", address, PercentEncode(subject), PercentEncode(body));
}

Device::Device(DeviceFacts facts, LogOutput& log, Launcher launcher)
    : _facts(std::move(facts)), _log(log), _launcher(std::move(launcher)) {}

std::string Device::ClipboardText() const {
  // SDL hands over a buffer that the caller must free, so the text is copied first.
  char* text = SDL_GetClipboardText();
  std::string result = text ? text : "";
  SDL_free(text);
  return result;
}

Status Device::SetClipboardText(std::string_view text) {
  // The copy supplies the terminating null that a string_view need not have.
  if (SDL_SetClipboardText(std::string(text).c_str()) != 0)
    return Error{fmt::format("cannot set the clipboard: {}", SDL_GetError())};
  return {};
}

void Device::Haptic(HapticKind kind) {
  if (_hapticsEnabled) _haptics.push_back(kind);
}

Status Device::OpenLink(std::string_view url) {
  const bool web = StartsWithScheme(url, "http") || StartsWithScheme(url, "https");
  const bool mail = StartsWithScheme(url, "mailto");
  const bool wellFormed =
      web ? url.find("://") != std::string_view::npos && url.size() > url.find("://") + 3 : mail && url.size() > 7;
  bool plain = true;
  // The unsigned cast keeps bytes from 0x80 up from comparing as negative and being taken for
  // control characters.
  for (const char c : url)
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) plain = false;
  if (!(web || mail) || !wellFormed || !plain) {
    const std::string message =
        fmt::format("refused to open the link '{}': only http, https and mailto links are opened", url);
    _log.Write("warning", message);
    return Error{message};
  }
  // With LaunchDetached, success means that xdg-open started, not that the page was shown.
  Status started = _launcher({"xdg-open", std::string(url)});
  if (!started) _log.Write("warning", fmt::format("cannot open the link '{}': {}", url, started.Message()));
  return started;
}

}  // namespace platform
