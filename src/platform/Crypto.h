#pragma once
// Symmetric encryption and its helpers: a cryptographic random source, PBKDF2 with HMAC-SHA1, AES-256 in CBC
// mode with PKCS#7 padding, and Base64 (the standard alphabet, with padding).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

using Bytes = std::vector<uint8_t>;

// `count` bytes from the system's cryptographic random generator. Throws std::runtime_error when it fails.
Bytes SecureRandomBytes(size_t count);
// A key of `length` bytes derived from the password and salt with PBKDF2-HMAC-SHA1.
Bytes Pbkdf2HmacSha1(std::string_view password, const Bytes& salt, int iterations, size_t length);
// AES-256-CBC with PKCS#7 padding; `key` is 32 bytes, `iv` 16. Decryption throws std::runtime_error
// "Padding is invalid and cannot be removed." when the padding does not check out (a wrong key, damaged data).
Bytes Aes256CbcEncrypt(const Bytes& key, const Bytes& iv, std::string_view plain);
std::string Aes256CbcDecrypt(const Bytes& key, const Bytes& iv, const uint8_t* cipher, size_t size);

std::string Base64Encode(const Bytes& bytes);
// Nothing when the text is not Base64 (wrong characters, length or padding).
std::optional<Bytes> Base64Decode(std::string_view text);

}  // namespace platform
