#pragma once
// Version numbers from version texts, device facts and diagnostic reports written to the engine log.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {
class Assets;
}

namespace util {

// A number that orders versions: the pieces between full stops, each times 100 to the power of the pieces after
// it ("1.2.3" -> 10203, "2.10" -> 210). A last character that is not a digit is dropped first ("1.2.3b" counts as
// "1.2.3"), and a piece of 100 or more spills into the one before it. std::invalid_argument for an empty text or a
// piece that is not a whole number (an empty piece too); std::out_of_range when the number passes 32 bits.
int32_t GetVersionInt(std::string_view version);
// Negative when curVersion is older than newVersion, 0 when they are the same, positive when it is newer. Pieces
// are compared as numbers from the first on, a missing piece counting as 0 ("1.2" equals "1.2.0"); a last
// character that is not a digit is dropped as in GetVersionInt. Each piece may have at most maxSubVersionLength
// digits (the width a packed version gives it); a longer one, or one that is not a whole number, throws
// std::invalid_argument.
int32_t CompareVersion(std::string_view curVersion, std::string_view newVersion, int maxSubVersionLength);
// The app's integer version code from the platform's package information: this desktop build has none, so 0.
int32_t GetVersionCode();
// The hardware address ("aa:bb:cc:dd:ee:ff") of the first network interface, in the system's order, whose
// operational state is up; none when no interface is.
std::optional<std::string> GetMacAddress();
// Hands the memory that freed allocations still hold back to the system, now.
void CollectGC();
// A report of the heap's reserved, allocated and free memory and of the process's resident and virtual size, in
// whole megabytes ("...: 12mb", one line each after a leading line break); also written to the log as information
// when printLog.
std::string LogMemoryUsages(bool printLog);
// Writes the screen size, the safe area and the safe area's insets (halved) to the log as one information entry:
// "Offset Top" holds the right and top insets, "Offset Bottom" the left and bottom ones negated. The screen and
// its safe area are the UI system's; nothing is written without one.
void LogScreenSafeArea();
// The text of a file among the shipped assets ("config/services.json"), or the empty string after the error
// entry "File <path> not found".
std::string LoadResourceTextAsset(const platform::Assets& assets, std::string_view path);

}  // namespace util
