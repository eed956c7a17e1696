#pragma once
// Text helpers: splitting off a number, word seams, joining, case changes, the first words, line or sentence,
// random letters, a hash that is the same on every run and device, and a readable dump of a map.
//
// Texts are UTF-8. Case changes touch the letters a to z and A to Z only; every other character is kept as it is
// and counts as neither upper nor lower case. Each function builds a new string, except Reverse, which works in
// place.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include <fmt/format.h>

namespace util {

// numberPart: the first number in text (an optional sign, digits with an optional decimal point, an optional
// exponent: "-5", "1.5e3", ".5"); stringPart: text with every occurrence of that number's text removed. With no
// number, numberPart is empty and stringPart is text.
void SeparateStringAndNum(std::string_view text, std::string& numberPart, std::string& stringPart);
// Lower case with an underscore before each capital, space or dash that does not follow a space or a dash, then
// each "__" made "_": "HelloWorld" -> "hello_world", "Hello World" -> "hello_ world".
std::string ToLowerUnderscore(std::string_view input);

// The non-empty strings, in order, joined by separator; empty entries (and null pointers) are skipped.
template <class Range>
std::string JoinString(std::string_view separator, const Range& strs) {
  std::string joined;
  bool first = true;
  for (const auto& entry : strs) {
    std::string_view text;
    if constexpr (std::is_pointer_v<std::decay_t<decltype(entry)>>) {
      if (entry) text = entry;
    } else {
      text = entry;
    }
    if (text.empty()) continue;
    if (!first) joined += separator;
    joined += text;
    first = false;
  }
  return joined;
}

// Reverses the characters in place (a character of several bytes stays whole).
void Reverse(std::string& builder);

// "{ (key, value), (key, value), }" in the map's own order; "{ }" for an empty one. Keys and values are anything
// fmt can write.
template <class Map>
std::string DictToString(const Map& d) {
  std::string text = "{ ";
  for (const auto& [key, value] : d) text += fmt::format("({}, {}), ", key, value);
  return text + "}";
}

// A 32-bit hash of the text's UTF-16 code units that every run and device agrees on; it stops at a code unit 0.
int32_t GetStableHashCode(std::string_view text);
// length random letters a to z, from a source of its own (seeded from the runtime's); none for length <= 0.
std::string GetRandomString(int length);
// The first length words (runs of spaces are one seam, leading and trailing ones dropped) joined by single spaces.
std::string GetFirstWords(std::string_view text, int length);
// The text before the first line feed or carriage return.
std::string GetFirstLine(std::string_view text);
// The text up to and including the first '.', '?', '!', line feed or carriage return; the whole text without one.
std::string GetFirstSentence(std::string_view text);

// The letter a to z at the start, and any after a full stop and white space, in upper case: "hello. world" ->
// "Hello. World", "a.b" -> "A.b".
std::string ToSentenceCase(std::string_view text);
// Title case: the first letter of each word upper, the rest lower; a word written wholly in capitals stays. A
// word is a run of letters, digits and apostrophes (any character beyond ASCII counts as a letter).
std::string ToCapitalizeEachWord(std::string_view text);
// The first character in lower case, the rest kept.
std::string ToLowerCaseFirstChar(std::string_view text);
// Every run of characters other than ASCII letters, digits, '_' and '.' replaced by one copy of replace.
std::string RemoveSpecialCharacters(std::string_view text, std::string_view replace);

}  // namespace util
