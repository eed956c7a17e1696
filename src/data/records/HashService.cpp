/*
 * Hashes text with SHA-256 through the platform's digest function and answers any other kind with
 * empty text.
 */
#include "data/records/HashService.h"

#include "platform/Digest.h"

namespace data {

std::string HashService::Hash(std::string_view text) { return Hash(HashType::SHA_256, text); }

std::string HashService::Hash(HashType type, std::string_view text) {
  if (type != HashType::SHA_256) return {};
  return platform::Sha256Hex(text);
}

}  // namespace data
