/*
 * Hashes the whole input in one OpenSSL call and spells out the digest in hexadecimal.
 */
#include "platform/Digest.h"

#include <openssl/evp.h>

#include <cassert>

namespace platform {

std::string Sha256Hex(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  [[maybe_unused]] const int done = EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
  assert(done == 1 && length == 32);
  static constexpr char hex[] = "0123456789abcdef";
  std::string text(size_t(length) * 2, '0');
  for (size_t i = 0; i < length; ++i) {
    // The high half of the byte comes first: 0xAF is written as 'a', then 'f'.
    text[2 * i] = hex[digest[i] >> 4];
    text[2 * i + 1] = hex[digest[i] & 15];
  }
  return text;
}

}  // namespace platform
