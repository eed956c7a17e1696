#pragma once
// Damaged copies of valid texts, for feeding outside input to readers: truncations, byte flips, deletions and
// spliced JSON fragments, from a seeded generator so a failure repeats.
#include <random>
#include <string>

namespace data::testing {

inline std::string Damaged(std::string text, std::mt19937& random) {
  static const char* const fragments[] = {"{",    "}",    "[",  "]",           ",",          ":",
                                          "\"",   "null", "-",  "1e999",       "2147483648", "\\u0000",
                                          "\xff", "true", "-0", "0.5",         "{\"0\":",    "\"halloween\"",
                                          "|",    "--",   " ",  "[{\"id\":1}]"};
  int edits = 1 + int(random() % 4);
  for (int e = 0; e < edits && !text.empty(); ++e) {
    size_t at = random() % text.size();
    switch (random() % 4) {
      case 0:
        text.resize(at);
        break;
      case 1:
        text[at] = char(random() % 256);
        break;
      case 2:
        text.insert(at, fragments[random() % std::size(fragments)]);
        break;
      default:
        text.erase(at, 1 + random() % 3);
        break;
    }
  }
  return text;
}

}  // namespace data::testing
