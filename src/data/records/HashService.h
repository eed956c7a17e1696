#pragma once
// The digest that tells whether a record's text changed since it was last written.
#include <string>
#include <string_view>

namespace data {

enum class HashType { MD5 = 0, SHA_256 = 1, SHA_512 = 2 };

class HashService {
 public:
  // SHA-256 of the UTF-8 bytes, as 64 lower-case hexadecimal digits.
  static std::string Hash(std::string_view text);
  // The same for SHA_256; the save path uses no other kind, and the others are refused (empty text).
  static std::string Hash(HashType type, std::string_view text);
};

}  // namespace data
