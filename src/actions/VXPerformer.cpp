/*
 * Calls the function a performer holds when the given arguments fit it. The call operators share
 * one order: an empty performer returns silently, a plain one runs without the arguments, and
 * otherwise only the alternative of the matching type is called.
 */
#include "actions/VXPerformer.h"

#include "util/VXLog.h"

namespace {
void wrongArguments()
{
    VXLog(VXLogDebug, "performer called with arguments of another kind; nothing done");
}
} // namespace

bool VXPerformer::runPlain() const
{
    if (const auto *f = std::get_if<VXPlainPerformer>(&m_f)) {
        // Calling an empty std::function would throw std::bad_function_call. The result is true
        // all the same, so an empty plain performer logs no mismatch.
        if (*f)
            (*f)();
        return true;
    }
    return false;
}

void VXPerformer::operator()() const
{
    if (isNull() || runPlain())
        return;
    wrongArguments();
}

void VXPerformer::operator()(const QString &text) const
{
    if (isNull() || runPlain())
        return;
    // A function of the right type that is itself empty also ends in the log line.
    if (const auto *f = std::get_if<VXStringPerformer>(&m_f); f && *f)
        (*f)(text);
    else
        wrongArguments();
}

void VXPerformer::operator()(quint16 systemKeyCode) const
{
    if (isNull() || runPlain())
        return;
    if (const auto *f = std::get_if<VXSystemKeyPerformer>(&m_f); f && *f)
        (*f)(systemKeyCode);
    else
        wrongArguments();
}

void VXPerformer::operator()(const QString &first, const QString &second) const
{
    if (isNull() || runPlain())
        return;
    if (const auto *f = std::get_if<VXTwoStringPerformer>(&m_f); f && *f)
        (*f)(first, second);
    else
        wrongArguments();
}

void VXPerformer::operator()(quint16 keyCode, quint64 flags) const
{
    if (isNull() || runPlain())
        return;
    if (const auto *f = std::get_if<VXKeyBoardPerformer>(&m_f); f && *f)
        (*f)(keyCode, flags);
    else
        wrongArguments();
}
