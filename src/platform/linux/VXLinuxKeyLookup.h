#pragma once
// Key names through the one table of Linux keys (keysyms of the unshifted and shifted keys).
#include "platform/VXKeyLookup.h"

class VXLinuxKeyLookup : public VXKeyLookup
{
public:
    std::optional<quint16> virtualKeyForCharacter(char32_t character) const override;
    std::optional<quint16> virtualKeyForQtKey(int qtKey) const override;
};
