#pragma once
// Password storage: PBKDF2-HMAC-SHA256 with a random salt, in the form
// "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>". Tokens and codes are kept as SHA-256.
#include <string>

namespace PasswordHash {

std::string make(const std::string &password);
bool verify(const std::string &password, const std::string &stored);
// Lower-case hex of SHA-256, for tokens and verification codes (high-entropy or short-lived).
std::string sha256Hex(const std::string &text);
// n random bytes as lower-case hex; empty when the random source fails.
std::string randomHex(int bytes);
// A random decimal code of the given number of digits.
std::string randomDigits(int digits);

} // namespace PasswordHash
