#pragma once
// Texts the screens share.
#include <algorithm>
#include <cstdint>
#include <string>

namespace ui {

// A count with thousands separated by commas: 1250 -> "1,250"; negatives read as 0.
inline std::string GroupedNumber(int64_t value) {
  std::string digits = std::to_string(std::max<int64_t>(0, value));
  for (int i = int(digits.size()) - 3; i > 0; i -= 3) digits.insert(size_t(i), ",");
  return digits;
}

}  // namespace ui
