/*
 * Wraps OpenSSL's EVP calls in functions that take and return whole buffers, and adds a Base64
 * codec that needs no library. Both AES functions check the key and iv lengths, take a fresh
 * context, run init, update and final in that order, and trim the output to the bytes those calls
 * reported. A failing OpenSSL call surfaces as an exception, while malformed Base64 comes back as
 * an empty optional.
 */
#include "platform/Crypto.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>
#include <stdexcept>

namespace platform {

namespace {
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The deleter travels with the pointer, so the context is freed even when a later step throws.
CipherContext NewContext() {
  CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  if (!context) throw std::runtime_error("cipher context unavailable");
  return context;
}

// OpenSSL receives bare pointers and reads as many bytes as the cipher needs, so a shorter vector
// would be read past its end.
void CheckKey(const Bytes& key, const Bytes& iv) {
  if (key.size() != 32 || iv.size() != 16)
    throw std::invalid_argument("AES-256-CBC needs a 32-byte key and a 16-byte iv");
}

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The inverse of Alphabet. '=' gives -1 like any foreign character, so padding must be handled
// before calling this.
int Sextet(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}
}  // namespace

Bytes SecureRandomBytes(size_t count) {
  Bytes bytes(count);
  if (count > 0 && RAND_bytes(bytes.data(), int(count)) != 1) throw std::runtime_error("secure random unavailable");
  return bytes;
}

Bytes Pbkdf2HmacSha1(std::string_view password, const Bytes& salt, int iterations, size_t length) {
  Bytes key(length);
  if (PKCS5_PBKDF2_HMAC(password.data(), int(password.size()), salt.data(), int(salt.size()), iterations, EVP_sha1(),
                        int(length), key.data()) != 1)
    throw std::runtime_error("key derivation failed");
  return key;
}

Bytes Aes256CbcEncrypt(const Bytes& key, const Bytes& iv, std::string_view plain) {
  CheckKey(key, iv);
  CipherContext context = NewContext();
  // Padding adds 1 to 16 bytes: 5 bytes of text become 16, and 16 become 32. The extra 16
  // therefore cover the longest result.
  Bytes cipher(plain.size() + 16);
  int written = 0;
  int last = 0;
  if (EVP_EncryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data()) != 1 ||
      EVP_EncryptUpdate(context.get(), cipher.data(), &written, reinterpret_cast<const uint8_t*>(plain.data()),
                        int(plain.size())) != 1 ||
      EVP_EncryptFinal_ex(context.get(), cipher.data() + written, &last) != 1)
    throw std::runtime_error("encryption failed");
  cipher.resize(size_t(written) + size_t(last));
  return cipher;
}

std::string Aes256CbcDecrypt(const Bytes& key, const Bytes& iv, const uint8_t* cipher, size_t size) {
  CheckKey(key, iv);
  CipherContext context = NewContext();
  std::string plain(size + 16, '\0');
  int written = 0;
  int last = 0;
  auto* out = reinterpret_cast<uint8_t*>(plain.data());
  // The update step holds back the last block because it may be padding; the final step checks it
  // and strips it.
  if (EVP_DecryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data()) != 1 ||
      EVP_DecryptUpdate(context.get(), out, &written, cipher, int(size)) != 1 ||
      EVP_DecryptFinal_ex(context.get(), out + written, &last) != 1)
    throw std::runtime_error("Padding is invalid and cannot be removed.");
  plain.resize(size_t(written) + size_t(last));
  return plain;
}

std::string Base64Encode(const Bytes& bytes) {
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    // A lone byte 0x4D makes the group 0x4D0000, whose first two sextets are 19 and 16, giving
    // "TQ==".
    uint32_t group = uint32_t(bytes[i]) << 16;
    if (i + 1 < bytes.size()) group |= uint32_t(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) group |= bytes[i + 2];
    text += Alphabet[(group >> 18) & 63];
    text += Alphabet[(group >> 12) & 63];
    text += i + 1 < bytes.size() ? Alphabet[(group >> 6) & 63] : '=';
    text += i + 2 < bytes.size() ? Alphabet[group & 63] : '=';
  }
  return text;
}

std::optional<Bytes> Base64Decode(std::string_view text) {
  // White space between groups is allowed, as in most readers.
  std::string compact;
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') compact += c;
  // Empty text passes this check and decodes to an empty vector, not to nullopt.
  if (compact.size() % 4 != 0) return std::nullopt;
  Bytes bytes;
  bytes.reserve(compact.size() / 4 * 3);
  for (size_t i = 0; i < compact.size(); i += 4) {
    const bool lastGroup = i + 4 == compact.size();
    int padding = 0;
    uint32_t group = 0;
    for (size_t j = 0; j < 4; ++j) {
      char c = compact[i + j];
      // Elsewhere '=' falls through to Sextet and is rejected.
      if (c == '=' && lastGroup && j >= 2) {
        ++padding;
        group <<= 6;
        continue;
      }
      int value = Sextet(c);
      // A character after padding, as in "TQ=A", is refused here.
      if (value < 0 || padding > 0) return std::nullopt;
      group = (group << 6) | uint32_t(value);
    }
    bytes.push_back(uint8_t(group >> 16));
    if (padding < 2) bytes.push_back(uint8_t(group >> 8));
    if (padding < 1) bytes.push_back(uint8_t(group));
  }
  return bytes;
}

}  // namespace platform
