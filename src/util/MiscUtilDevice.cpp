/*
 * Turns dotted version texts into a number or an ordering, reads network and memory facts from the
 * system, and writes diagnostics to the engine log. Both version functions split their text with
 * VersionPieces and convert pieces with PieceValue, so they share one syntax and report malformed
 * pieces by exception. The device and asset queries report absence through an empty optional or
 * string instead. No state is kept between calls.
 */
#include "util/MiscUtilDevice.h"

#include <malloc.h>
#include <net/if.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>

#include "engine/Runtime.h"
#include "engine/core/Log.h"
#include "engine/ui/UiSystem.h"
#include "platform/Assets.h"

namespace util {

namespace {

// The pieces between full stops after a last non-digit character is dropped; an empty piece stays.
std::vector<std::string_view> VersionPieces(std::string_view version) {
  // back() on an empty view is undefined, so this test has to come before the next line.
  if (version.empty()) throw std::invalid_argument("an empty version");
  // At most one character goes: "1.2.3b" becomes "1.2.3", while "1.2.3bc" keeps "3b" as its last
  // piece, which PieceValue rejects.
  if (char last = version.back(); last < '0' || last > '9') version.remove_suffix(1);
  std::vector<std::string_view> pieces;
  for (size_t at = 0;;) {
    size_t stop = version.find('.', at);
    pieces.push_back(version.substr(at, stop == std::string_view::npos ? std::string_view::npos : stop - at));
    if (stop == std::string_view::npos) return pieces;
    at = stop + 1;
  }
}

// A whole number with an optional sign.
int64_t PieceValue(std::string_view piece, std::string_view version) {
  // std::from_chars takes a leading minus but no plus, so the plus is cut off here.
  std::string_view digits = !piece.empty() && piece[0] == '+' ? piece.substr(1) : piece;
  int64_t value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Comparing end with the end of the digits catches text that merely starts with a number, such
  // as "3b"; error covers a value too large for int64_t.
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
    throw std::invalid_argument(
        fmt::format("version \"{}\" has a piece \"{}\" that is not a whole number", version, piece));
  return value;
}

std::string ReadLine(const std::string& path) {
  std::ifstream file(path);
  std::string line;
  std::getline(file, line);
  return line;
}

}  // namespace

int32_t GetVersionInt(std::string_view version) {
  std::vector<std::string_view> pieces = VersionPieces(version);
  int64_t total = 0;
  for (size_t i = 0; i < pieces.size(); ++i) {
    // The power is taken in single precision, as the version numbers already out there were made.
    auto power = int64_t(std::pow(100.0f, float(pieces.size() - 1 - i)));
    total += PieceValue(pieces[i], version) * power;
    // Testing inside the loop stops at the piece that carries the total out of range: "3000.0.0.0"
    // throws at its first piece, 3000 * 1000000.
    if (total > std::numeric_limits<int32_t>::max() || total < std::numeric_limits<int32_t>::min())
      throw std::out_of_range(fmt::format("version \"{}\" does not fit 32 bits", version));
  }
  return int32_t(total);
}

int32_t CompareVersion(std::string_view curVersion, std::string_view newVersion, int maxSubVersionLength) {
  std::vector<std::string_view> current = VersionPieces(curVersion), next = VersionPieces(newVersion);
  auto value = [&](const std::vector<std::string_view>& pieces, size_t i, std::string_view version) -> int64_t {
    if (i >= pieces.size()) return 0;
    std::string_view digits =
        !pieces[i].empty() && (pieces[i][0] == '+' || pieces[i][0] == '-') ? pieces[i].substr(1) : pieces[i];
    if (int(digits.size()) > maxSubVersionLength)
      throw std::invalid_argument(
          fmt::format("version \"{}\" has a piece longer than {} digits", version, maxSubVersionLength));
    return PieceValue(pieces[i], version);
  };
  for (size_t i = 0; i < std::max(current.size(), next.size()); ++i) {
    int64_t a = value(current, i, curVersion), b = value(next, i, newVersion);
    // The first difference decides and later pieces are not converted: "1.10" against "1.9" gives
    // 1 because 10 > 9.
    if (a != b) return a < b ? -1 : 1;
  }
  return 0;
}

int32_t GetVersionCode() { return 0; }

std::optional<std::string> GetMacAddress() {
  struct if_nameindex* interfaces = if_nameindex();
  if (!interfaces) return std::nullopt;
  std::optional<std::string> address;
  // An entry with index 0 ends the array; it must be freed below however the loop stops.
  for (struct if_nameindex* entry = interfaces; entry->if_index != 0 && !address; ++entry) {
    std::string folder = std::string("/sys/class/net/") + entry->if_name + "/";
    if (ReadLine(folder + "operstate") == "up") address = ReadLine(folder + "address");
  }
  if_freenameindex(interfaces);
  return address;
}

void CollectGC() { malloc_trim(0); }

std::string LogMemoryUsages(bool printLog) {
  constexpr uint64_t mb = 1048576;
  struct mallinfo2 heap = mallinfo2();
  uint64_t pages[2] = {0, 0};  // the address space and the resident set, in pages
  std::ifstream("/proc/self/statm") >> pages[0] >> pages[1];
  auto pageSize = uint64_t(sysconf(_SC_PAGESIZE));
  // Separately mapped blocks (hblkhd) lie outside arena and are in use, so they count as both
  // reserved and allocated. Pages are multiplied before the division: 300 pages of 4096 bytes give
  // 1mb, while 4096 / 1048576 alone would be 0.
  std::string report = fmt::format(
      "\nHeap reserved: {}mb\nHeap allocated: {}mb\nHeap reserved, unallocated: {}mb\nResident: {}mb\n"
      "Address space: {}mb",
      (heap.arena + heap.hblkhd) / mb, (heap.uordblks + heap.hblkhd) / mb, heap.fordblks / mb, pages[1] * pageSize / mb,
      pages[0] * pageSize / mb);
  if (printLog) engine::LogInfo("{}", report);
  return report;
}

void LogScreenSafeArea() {
  auto* ui = engine::Runtime::Current().FindSystem<engine::UiSystem>();
  if (!ui) return;
  engine::Vec2 screen = ui->ScreenSize();
  engine::Rect safe = ui->SafeArea();
  float left = safe.x, top = safe.y;
  float right = screen.x - safe.width - safe.x, bottom = screen.y - safe.height - safe.y;
  // Subtracting from 0.0f instead of negating keeps a zero inset from printing as "-0". With a
  // screen 1000 wide and a safe area at x 50 of width 920, right is 30 and is logged as 15.
  engine::LogInfo(
      "Screen size: (width:{}, height:{})\nSafe area: (x:{}, y:{}, width:{}, height:{})\n"
      "Offset Top: (width:{}, height:{})\nOffset Bottom: (width:{}, height:{})",
      screen.x, screen.y, safe.x, safe.y, safe.width, safe.height, right * 0.5f, top * 0.5f, 0.0f - left * 0.5f,
      0.0f - bottom * 0.5f);
}

std::string LoadResourceTextAsset(const platform::Assets& assets, std::string_view path) {
  platform::Result<std::string> text = assets.Read(path);
  if (text) return std::move(text).Value();
  engine::LogError("File {} not found", path);
  return {};
}

}  // namespace util
