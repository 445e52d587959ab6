#pragma once
// Password storage: PBKDF2-HMAC-SHA256 with a random salt, in the form
// "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>". Tokens are kept as SHA-256, verification
// codes (only a million of them) as HMAC-SHA256 under the service's secret key.
#include <string>

namespace PasswordHash {

std::string make(const std::string &password);
bool verify(const std::string &password, const std::string &stored);
// Lower-case hex of SHA-256, for tokens (high-entropy).
std::string sha256Hex(const std::string &text);
// Lower-case hex of HMAC-SHA256 of text under key; empty on failure.
std::string keyedHex(const std::string &key, const std::string &text);
// Compares in time independent of where the texts differ.
bool sameText(const std::string &a, const std::string &b);
// n random bytes as lower-case hex; empty when the random source fails.
std::string randomHex(int bytes);
// A random decimal code of the given number of digits.
std::string randomDigits(int digits);

} // namespace PasswordHash
