#include "platform/linux/VXLinuxKeyLookup.h"

#include "platform/linux/VXKeyCodes.h"

std::optional<quint16> VXLinuxKeyLookup::virtualKeyForCharacter(char32_t character) const
{
    // Latin-1 keysyms are the characters' own code points; nothing else names a key here.
    if (character >= 0x100)
        return std::nullopt;
    return VXVirtualKeyForKeysym(static_cast<quint32>(character));
}

std::optional<quint16> VXLinuxKeyLookup::virtualKeyForQtKey(int qtKey) const
{
    return VXVirtualKeyForQtKey(qtKey);
}
