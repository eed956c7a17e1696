/*
 * Splits, recases, reverses, shortens and hashes UTF-8 text, mostly byte by byte. The small
 * character tests at the top know ASCII letters alone, so bytes of longer characters pass through
 * case changes untouched. Hashing is the exception: it first decodes the text to UTF-16 units with
 * Utf16Units and mixes those. Apart from the random letters, which draw on the shared helpers,
 * results depend on the arguments alone.
 */
#include "util/MiscUtilText.h"

#include <algorithm>
#include <regex>
#include <vector>

#include "util/Utilities.h"

namespace util {

namespace {

// Plain comparisons do not depend on the locale, and they are false for bytes above 0x7F whether
// char is signed or not.
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Lower(char c) { return IsUpper(c) ? char(c - 'A' + 'a') : c; }
char Upper(char c) { return IsLower(c) ? char(c - 'a' + 'A') : c; }
bool IsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
// The high bit marks every byte of a multi-byte character, so such a character cannot split a
// word.
bool IsWordCharacter(char c) {
  return IsUpper(c) || IsLower(c) || IsDigit(c) || c == '\'' || (static_cast<unsigned char>(c) & 0x80u);
}

// The UTF-16 code units of a UTF-8 text; a byte that starts no valid sequence stands for U+FFFD.
std::vector<uint16_t> Utf16Units(std::string_view text) {
  std::vector<uint16_t> units;
  units.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte's top bits give the sequence length; 0 marks a continuation byte or another
    // byte that cannot start a character.
    int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    uint32_t code = length == 1 ? lead : length == 2 ? lead & 0x1Fu : length == 3 ? lead & 0x0Fu : lead & 0x07u;
    // The length is checked against the end first, so the loop below cannot read past the text.
    bool valid = length > 0 && i + size_t(length) <= text.size();
    for (int k = 1; valid && k < length; ++k) {
      auto next = static_cast<unsigned char>(text[i + size_t(k)]);
      valid = (next & 0xC0u) == 0x80u;
      // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 3 * 64 + 41 = 0xE9.
      code = (code << 6) | (next & 0x3Fu);
    }
    if (!valid) {
      units.push_back(0xFFFD);
      // Moving on by one byte lets decoding pick up again at the next valid lead: E2 41 gives
      // U+FFFD and then "A".
      ++i;
      continue;
    }
    if (code >= 0x10000) {
      // Codes beyond 16 bits become a surrogate pair: U+1F600 leaves 0xF600, giving 0xD83D and
      // 0xDE00.
      code -= 0x10000;
      units.push_back(uint16_t(0xD800 + (code >> 10)));
      units.push_back(uint16_t(0xDC00 + (code & 0x3FFu)));
    } else {
      units.push_back(uint16_t(code));
    }
    i += size_t(length);
  }
  return units;
}

}  // namespace

void SeparateStringAndNum(std::string_view text, std::string& numberPart, std::string& stringPart) {
  static const std::regex number(R"([-+]?[0-9]*\.?[0-9]+(?:[eE][-+]?[0-9]+)?)");
  // The match refers into this string, so it must outlive the match; the copy also protects the
  // input if text views one of the outputs.
  std::string source(text);
  std::smatch match;
  if (!std::regex_search(source, match, number)) {
    numberPart.clear();
    stringPart = source;
    return;
  }
  numberPart = match.str();
  std::string rest;
  // The pattern needs a digit, so numberPart is not empty and each round moves forward. Removal is
  // by text, not by number: "x1y12" finds "1" and leaves "xy2".
  for (size_t at = 0; at < source.size();) {
    size_t found = source.find(numberPart, at);
    if (found == std::string::npos) found = source.size();
    rest.append(source, at, found - at);
    at = found + (found < source.size() ? numberPart.size() : 0);
  }
  stringPart = std::move(rest);
}

std::string ToLowerUnderscore(std::string_view input) {
  std::string spaced;
  for (size_t i = 0; i < input.size(); ++i) {
    char c = input[i];
    bool seam = IsUpper(c) || c == ' ' || c == '-';
    if (seam && i > 0 && input[i - 1] != ' ' && input[i - 1] != '-') spaced += '_';
    spaced += Lower(c);
  }
  std::string result;
  // An underscore already in the input can meet an inserted one: "A_B" is "a__b" after the first
  // pass and "a_b" after this one. Pairs are merged once, so three in a row become two.
  for (size_t i = 0; i < spaced.size(); ++i) {
    result += spaced[i];
    if (spaced[i] == '_' && i + 1 < spaced.size() && spaced[i + 1] == '_') ++i;
  }
  return result;
}

void Reverse(std::string& builder) {
  // Each character's bytes are turned round first, so that turning the whole text puts them back in order.
  for (size_t i = 0; i < builder.size();) {
    size_t end = i + 1;
    while (end < builder.size() && (static_cast<unsigned char>(builder[end]) & 0xC0u) == 0x80u) ++end;
    // For "a" followed by C3 A9, this gives 61 A9 C3, and the final reversal gives C3 A9 61.
    std::reverse(builder.begin() + std::ptrdiff_t(i), builder.begin() + std::ptrdiff_t(end));
    i = end;
  }
  std::reverse(builder.begin(), builder.end());
}

int32_t GetStableHashCode(std::string_view text) {
  std::vector<uint16_t> units = Utf16Units(text);
  // Unsigned arithmetic wraps as the 32-bit signed original does.
  uint32_t h1 = 5381, h2 = 5381;
  // Units at even positions feed h1 and those at odd positions h2. For "a", h1 becomes (5381 * 33)
  // ^ 97 = 177604 and h2 stays 5381. Changing a constant or the order changes the hashes.
  for (size_t i = 0; i < units.size() && units[i] != 0; i += 2) {
    h1 = (h1 * 33u) ^ units[i];
    if (i + 1 == units.size() || units[i + 1] == 0) break;
    h2 = (h2 * 33u) ^ units[i + 1];
  }
  return int32_t(h1 + h2 * 1566083941u);
}

std::string GetRandomString(int length) {
  static constexpr std::string_view alphabet = "abcdefghijklmnopqrstuvwxyz";
  engine::Random random = Shared().FreshRandom();
  std::string letters;
  for (int i = 0; i < length; ++i) letters += alphabet[size_t(random.Range(0, int(alphabet.size())))];
  return letters;
}

std::string GetFirstWords(std::string_view text, int length) {
  std::string words;
  int taken = 0;
  for (size_t i = 0; i < text.size() && taken < length;) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    size_t end = std::min(text.find(' ', i), text.size());
    if (taken++ > 0) words += ' ';
    words.append(text.substr(i, end - i));
    i = end;
  }
  return words;
}

std::string GetFirstLine(std::string_view text) { return std::string(text.substr(0, text.find_first_of("\n\r"))); }

std::string GetFirstSentence(std::string_view text) {
  size_t end = text.find_first_of(".?!\n\r");
  // npos + 1 wraps to 0 and would return nothing, so a text without an end mark is handled apart.
  return std::string(end == std::string_view::npos ? text : text.substr(0, end + 1));
}

std::string ToSentenceCase(std::string_view text) {
  std::string result(text);
  if (!result.empty()) result[0] = Upper(result[0]);
  for (size_t i = 0; i < result.size(); ++i) {
    if (result[i] != '.') continue;
    size_t letter = i + 1;
    while (letter < result.size() && IsWhiteSpace(result[letter])) ++letter;
    // Requiring at least one white space character leaves "a.b" and decimals alone.
    if (letter > i + 1 && letter < result.size()) result[letter] = Upper(result[letter]);
  }
  return result;
}

std::string ToCapitalizeEachWord(std::string_view text) {
  std::string result(text);
  for (size_t i = 0; i < result.size();) {
    if (!IsWordCharacter(result[i])) {
      ++i;
      continue;
    }
    size_t end = i;
    bool capitals = true;
    for (; end < result.size() && IsWordCharacter(result[end]); ++end)
      if (IsLower(result[end])) capitals = false;
    // A word without a to z, such as "NASA" or "123", is left alone; "iPhone" becomes "Iphone".
    if (!capitals) {
      result[i] = Upper(result[i]);
      for (size_t k = i + 1; k < end; ++k) result[k] = Lower(result[k]);
    }
    i = end;
  }
  return result;
}

std::string ToLowerCaseFirstChar(std::string_view text) {
  std::string result(text);
  if (!result.empty()) result[0] = Lower(result[0]);
  return result;
}

std::string RemoveSpecialCharacters(std::string_view text, std::string_view replace) {
  std::string result;
  bool inRun = false;
  for (char c : text) {
    bool kept = IsUpper(c) || IsLower(c) || IsDigit(c) || c == '_' || c == '.';
    if (kept)
      result += c;
    else if (!inRun)
      result += replace;
    // The flag spans the bytes of a multi-byte character too, so one such character yields one
    // replacement, and "a, b" with "-" gives "a-b".
    inRun = !kept;
  }
  return result;
}

}  // namespace util
