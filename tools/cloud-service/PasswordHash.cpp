/*
 * Turns passwords into salted records that can be checked later, and also makes digests and random
 * codes. Creating and checking a password meet in one derivation step, which first takes a slot
 * from a process-wide semaphore, so callers on several threads may wait there. A record carries
 * its own iteration count and salt, which checking reads back. When the random source or the
 * derivation fails, the result is an empty string or false, so callers must test for it.
 */
#include "PasswordHash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <algorithm>
#include <cstdio>
#include <semaphore>
#include <thread>
#include <vector>

namespace {
// Written into each new record, so raising it affects only passwords hashed afterwards; older
// records are checked with the count they hold.
constexpr int kIterations = 120000;
constexpr int kSaltBytes = 16;
// verify refuses a record whose decoded hash has another size, so changing this invalidates the
// passwords already stored.
constexpr int kHashBytes = 32;

std::string toHex(const unsigned char *data, size_t n)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        out.push_back(digits[data[i] >> 4]);
        out.push_back(digits[data[i] & 15]);
    }
    return out;
}

bool fromHex(const std::string &hex, std::vector<unsigned char> *out)
{
    if (hex.size() % 2)
        return false;
    out->clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        unsigned v = 0;
        if (std::sscanf(hex.c_str() + i, "%2x", &v) != 1)
            return false;
        out->push_back(static_cast<unsigned char>(v));
    }
    return true;
}

// Hashing takes a core for a good while: no more run at once than there are cores, so that a
// burst of sign-ins queues here instead of slowing every other request of the service.
std::counting_semaphore<> &hashingSlots()
{
    // hardware_concurrency may return 0 when the number is unknown, and a semaphore without slots
    // would block the first caller for good.
    static std::counting_semaphore<> slots(std::max(1u, std::thread::hardware_concurrency()));
    return slots;
}

bool derive(const std::string &password, const std::vector<unsigned char> &salt, int iterations,
            unsigned char *out)
{
    hashingSlots().acquire();
    // Gives the slot back on leaving the function, after the hash has been computed.
    struct Release {
        ~Release() { hashingSlots().release(); }
    } release;
    return PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                             static_cast<int>(salt.size()), iterations, EVP_sha256(), kHashBytes,
                             out) == 1;
}
} // namespace

namespace PasswordHash {

std::string make(const std::string &password)
{
    std::vector<unsigned char> salt(kSaltBytes);
    if (RAND_bytes(salt.data(), kSaltBytes) != 1)
        return {};
    unsigned char hash[kHashBytes];
    if (!derive(password, salt, kIterations, hash))
        return {};
    return "pbkdf2-sha256$" + std::to_string(kIterations) + "$" + toHex(salt.data(), salt.size())
        + "$" + toHex(hash, kHashBytes);
}

bool verify(const std::string &password, const std::string &stored)
{
    const std::string prefix = "pbkdf2-sha256$";
    if (stored.compare(0, prefix.size(), prefix) != 0)
        return false;
    // With 120000 iterations and a 16-byte salt, a is 14, b is 20 and c is 53, which leaves 64 hex
    // digits for the hash.
    const size_t a = prefix.size();
    const size_t b = stored.find('$', a);
    if (b == std::string::npos)
        return false;
    const size_t c = stored.find('$', b + 1);
    if (c == std::string::npos)
        return false;
    // Text that does not start with a number becomes 0, which the check below refuses.
    const int iterations = std::atoi(stored.substr(a, b - a).c_str());
    std::vector<unsigned char> salt, expected;
    if (iterations <= 0 || !fromHex(stored.substr(b + 1, c - b - 1), &salt)
        || !fromHex(stored.substr(c + 1), &expected) || expected.size() != kHashBytes)
        return false;
    unsigned char hash[kHashBytes];
    if (!derive(password, salt, iterations, hash))
        return false;
    return CRYPTO_memcmp(hash, expected.data(), kHashBytes) == 0;
}

std::string sha256Hex(const std::string &text)
{
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char *>(text.data()), text.size(), digest);
    return toHex(digest, sizeof digest);
}

std::string keyedHex(const std::string &key, const std::string &text)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char *>(text.data()), text.size(), digest, &length))
        return {};
    return toHex(digest, length);
}

bool sameText(const std::string &a, const std::string &b)
{
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string randomHex(int bytes)
{
    std::vector<unsigned char> buf(static_cast<size_t>(bytes));
    if (RAND_bytes(buf.data(), bytes) != 1)
        return {};
    return toHex(buf.data(), buf.size());
}

std::string randomDigits(int digits)
{
    std::string out;
    while (static_cast<int>(out.size()) < digits) {
        unsigned char b = 0;
        if (RAND_bytes(&b, 1) != 1)
            return {};
        // A byte of 137 gives the digit 7, while 253 is dropped and the loop draws again; keeping
        // 250 to 255 would favour 0 to 5.
        if (b < 250) // 250 = 25 * 10 keeps the digits uniform
            out.push_back(static_cast<char>('0' + b % 10));
    }
    return out;
}

} // namespace PasswordHash
