#pragma once
// Where the request layer reads and writes the signed-in user's token.
#include <QString>

#include <optional>

namespace WebAPIToken {

// The stored token; nullopt when none was ever stored (an empty text after sign-out).
std::optional<QString> stored();
void store(const QString &token);

} // namespace WebAPIToken
