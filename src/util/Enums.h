#pragma once
// Enumerations by name. C++ cannot list an enumeration's values, so an enumeration that is parsed, drawn at
// random or written by name declares them once:
//
//   template <> struct util::EnumValues<BoosterType> {
//     static constexpr std::pair<BoosterType, std::string_view> list[] = {{BoosterType::Freezer, "Freezer"}, ...};
//   };
#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/Random.h"

namespace util {

template <class T>
struct EnumValues;

template <class T>
concept NamedEnum = std::is_enum_v<T> && requires { EnumValues<T>::list; };

namespace detail {
inline bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}
template <class T>
uint64_t Bits(T value) {
  return static_cast<uint64_t>(static_cast<std::make_unsigned_t<std::underlying_type_t<T>>>(value));
}
}  // namespace detail

// The declared name of value; empty for a value that is not declared.
template <NamedEnum T>
std::string_view EnumName(T value) {
  for (const auto& [v, name] : EnumValues<T>::list)
    if (v == value) return name;
  return {};
}

template <NamedEnum T>
bool IsDefined(T value) {
  for (const auto& entry : EnumValues<T>::list)
    if (entry.first == value) return true;
  return false;
}

// The value that text names, ignoring letter case; false (result untouched) when it names none.
template <NamedEnum T>
bool TryParseEnum(std::string_view text, T& result) {
  for (const auto& [v, name] : EnumValues<T>::list)
    if (detail::EqualIgnoringCase(name, text)) {
      result = v;
      return true;
    }
  return false;
}

// The same; a text that names no value throws std::invalid_argument.
template <NamedEnum T>
T ParseEnum(std::string_view text) {
  T result{};
  if (!TryParseEnum(text, result))
    throw std::invalid_argument("Requested value '" + std::string(text) + "' was not found.");
  return result;
}

// A declared value drawn with random.Range(0, count) from the values in ascending order of their bits read as
// unsigned.
template <NamedEnum T>
T RandomEnumValue(engine::Random& random) {
  constexpr size_t count = std::size(EnumValues<T>::list);
  std::array<T, count> sorted{};
  for (size_t i = 0; i < count; ++i) sorted[i] = EnumValues<T>::list[i].first;
  // A stable insertion sort: the lists are short.
  for (size_t i = 1; i < count; ++i)
    for (size_t j = i; j > 0 && detail::Bits(sorted[j]) < detail::Bits(sorted[j - 1]); --j)
      std::swap(sorted[j], sorted[j - 1]);
  return sorted[size_t(random.Range(0, int(count)))];
}

// Whether every bit of value is set in variable. value must be a declared value (a combination that is not
// declared throws std::invalid_argument).
template <NamedEnum T>
bool HasFlag(T variable, T value) {
  if (!IsDefined(value)) throw std::invalid_argument("Enumeration type mismatch: the flag is not a declared value.");
  return (detail::Bits(value) & ~detail::Bits(variable)) == 0;
}

}  // namespace util
