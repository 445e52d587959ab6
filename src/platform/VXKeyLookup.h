#pragma once
// The stored virtual key codes that names typed by a user stand for: a character of the
// keyboard ("t", "T" and "{" name their keys), or a key Qt has a name for ("PgUp", "F13").
#include "platform/VXBackend.h"

#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>

class VXKeyLookup
{
public:
    using Factory = std::function<std::shared_ptr<VXKeyLookup>()>;
    virtual ~VXKeyLookup() = default;

    virtual std::optional<quint16> virtualKeyForCharacter(char32_t character) const = 0;
    virtual std::optional<quint16> virtualKeyForQtKey(int qtKey) const = 0;

    // The session's table; null when the program registered none.
    static VXKeyLookup *current() { return VXBackend<VXKeyLookup>::shared(); }
};
