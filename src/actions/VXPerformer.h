#pragma once
// A performer: the callable that carries out one action. Its arguments depend on its family
// (none; one string; a system key code; two strings; a key code and flags). A performer
// without arguments ignores whatever a caller passes; one called with arguments of another
// family does nothing and logs a Debug line.
#include <QString>

#include <functional>
#include <variant>

using VXPlainPerformer = std::function<void()>;
using VXStringPerformer = std::function<void(const QString &)>;
using VXSystemKeyPerformer = std::function<void(quint16)>;
using VXTwoStringPerformer = std::function<void(const QString &, const QString &)>;
using VXKeyBoardPerformer = std::function<void(quint16, quint64)>;

class VXPerformer
{
public:
    VXPerformer() = default;
    VXPerformer(VXPlainPerformer f) : m_f(std::move(f)) {}
    VXPerformer(VXStringPerformer f) : m_f(std::move(f)) {}
    VXPerformer(VXSystemKeyPerformer f) : m_f(std::move(f)) {}
    VXPerformer(VXTwoStringPerformer f) : m_f(std::move(f)) {}
    VXPerformer(VXKeyBoardPerformer f) : m_f(std::move(f)) {}

    bool isNull() const { return m_f.index() == 0; }
    explicit operator bool() const { return !isNull(); }

    void operator()() const;
    void operator()(const QString &text) const;
    void operator()(quint16 systemKeyCode) const;
    void operator()(const QString &first, const QString &second) const;
    void operator()(quint16 keyCode, quint64 flags) const;

private:
    // Runs a performer without arguments when that is what this is; false otherwise.
    bool runPlain() const;

    std::variant<std::monostate, VXPlainPerformer, VXStringPerformer, VXSystemKeyPerformer,
                 VXTwoStringPerformer, VXKeyBoardPerformer>
        m_f;
};
