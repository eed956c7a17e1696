/*
 * Encrypts and decrypts text under a key drawn from the password and a salt. The salt and vector
 * travel unencrypted in front of the cipher bytes, because Decrypt needs both before it can start.
 * The two methods must agree on the sizes and the iteration count: changing either makes text
 * encrypted earlier unreadable.
 */
#include "monetisation/ads/bidfloor/AdEnc.h"

#include "platform/Crypto.h"

namespace monetisation {

std::string AdEnc::Encrypt(std::string_view plainText, std::string_view password) {
  if (plainText.empty()) throw AdEncArgumentError("Plain text cannot be null or empty", "plainText");
  if (password.empty()) throw AdEncArgumentError("Password cannot be null or empty", "password");
  platform::Bytes salt = platform::SecureRandomBytes(SaltSize);
  platform::Bytes iv = platform::SecureRandomBytes(IvSize);
  // KeySize is in bits, so 32 bytes are asked for.
  platform::Bytes key = platform::Pbkdf2HmacSha1(password, salt, Iterations, KeySize / 8);
  platform::Bytes cipher = platform::Aes256CbcEncrypt(key, iv, plainText);
  // A 5-byte text pads to one 16-byte block, giving 48 bytes here and 64 Base64 characters.
  platform::Bytes output = salt;
  output.insert(output.end(), iv.begin(), iv.end());
  output.insert(output.end(), cipher.begin(), cipher.end());
  return platform::Base64Encode(output);
}

std::string AdEnc::Decrypt(std::string_view cipherText, std::string_view password) {
  if (cipherText.empty()) throw AdEncArgumentError("Cipher text cannot be null or empty", "cipherText");
  if (password.empty()) throw AdEncArgumentError("Password cannot be null or empty", "password");
  std::optional<platform::Bytes> bytes = platform::Base64Decode(cipherText);
  if (!bytes) throw AdEncArgumentError("Invalid cipher text format", "cipherText");
  // At least 32 bytes are needed; without this check the unsigned subtraction for the cipher
  // length below would wrap round.
  if (bytes->size() < size_t(SaltSize) + size_t(IvSize))
    throw AdEncArgumentError("Invalid cipher text length", "cipherText");
  platform::Bytes salt(bytes->begin(), bytes->begin() + SaltSize);
  platform::Bytes iv(bytes->begin() + SaltSize, bytes->begin() + SaltSize + IvSize);
  platform::Bytes key = platform::Pbkdf2HmacSha1(password, salt, Iterations, KeySize / 8);
  return platform::Aes256CbcDecrypt(key, iv, bytes->data() + SaltSize + IvSize, bytes->size() - SaltSize - IvSize);
}

}  // namespace monetisation
