#pragma once
// The rules for account addresses: what is accepted and the form accounts are keyed by.
#include <QString>

#include <string>

namespace EmailAddress {

enum class Check { Ok, Empty, Invalid };

// Blanks around the address are dropped; an address with a control, format (zero-width,
// direction marks) or otherwise invisible character, a blank inside, an implausible form or
// more than 254 bytes is Invalid. On Ok, *key is the address in Unicode normal form NFKC with
// full case folding (then NFKC again), in UTF-8: two addresses name one account when their keys
// are equal.
Check normalise(const QString &raw, std::string *key);

} // namespace EmailAddress
