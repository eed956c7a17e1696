#pragma once
// Password-based text encryption: AES-256-CBC with PKCS#7 padding under a PBKDF2-HMAC-SHA1 key (10000
// rounds) drawn from the password and a fresh 16-byte salt. The output is Base64 of salt, then initialisation
// vector, then cipher bytes, so two encryptions of one text differ.
#include <stdexcept>
#include <string>
#include <string_view>

namespace monetisation {

// A bad argument, with the name of the parameter it concerns.
class AdEncArgumentError : public std::invalid_argument {
 public:
  AdEncArgumentError(const std::string& message, std::string parameter)
      : std::invalid_argument(message), _parameter(std::move(parameter)) {}
  const std::string& parameter() const { return _parameter; }

 private:
  std::string _parameter;
};

class AdEnc {
 public:
  static constexpr int KeySize = 256;  // bits
  static constexpr int IvSize = 16;    // bytes
  static constexpr int SaltSize = 16;  // bytes
  static constexpr int Iterations = 10000;

  // Throws AdEncArgumentError for an empty text or password.
  static std::string Encrypt(std::string_view plainText, std::string_view password);
  // Throws AdEncArgumentError for an empty text or password, text that is not Base64 or too short to hold salt
  // and vector; std::runtime_error for a wrong password or damaged data (the padding does not check out).
  static std::string Decrypt(std::string_view cipherText, std::string_view password);
};

}  // namespace monetisation
