#pragma once
// The process-wide backend of one platform interface: made on first use by a factory that
// picks what the session offers (it may offer nothing), replaceable by tests.
#include <memory>
#include <optional>

template <typename T>
class VXPlatformSlot
{
public:
    using Factory = std::shared_ptr<T> (*)();
    explicit VXPlatformSlot(Factory factory) : m_factory(factory) {}

    T *get()
    {
        if (m_override)
            return m_override->get();
        if (!m_made) {
            m_real = m_factory();
            m_made = true;
        }
        return m_real.get();
    }
    // Null means "the session offers nothing".
    void setOverride(std::shared_ptr<T> backend) { m_override = std::move(backend); }
    void clearOverride() { m_override.reset(); }

private:
    Factory m_factory;
    std::shared_ptr<T> m_real;
    bool m_made = false;
    std::optional<std::shared_ptr<T>> m_override;
};
