#include "cloud/WebAPIToken.h"

// Until the user record exists the token lives in the process only.
namespace {
std::optional<QString> g_token;
}

namespace WebAPIToken {

std::optional<QString> stored()
{
    return g_token;
}

void store(const QString &token)
{
    g_token = token;
}

} // namespace WebAPIToken
