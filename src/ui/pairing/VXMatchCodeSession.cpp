#include "ui/pairing/VXMatchCodeSession.h"

#include "pairing/VXMatchCodeTool.h"

#include <QCoreApplication>

namespace {
// The session whose pairing the tool runs now (the tool runs one at a time).
QPointer<VXMatchCodeSession> &currentOwner()
{
    static QPointer<VXMatchCodeSession> owner;
    return owner;
}
} // namespace

VXMatchCodeSession::VXMatchCodeSession(VXMatchCodeTool *tool, QObject *parent) : QObject(parent), m_tool(tool)
{
    // Windows are not always destroyed when the application ends; the receiver must still
    // leave pairing mode and go back to its driver.
    if (auto *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &VXMatchCodeSession::end);
}

VXMatchCodeSession::~VXMatchCodeSession()
{
    end();
}

void VXMatchCodeSession::begin(ResultBlock readyResult, ResultBlock pairResult)
{
    if (!m_tool)
        return;
    currentOwner() = this;
    QPointer<VXMatchCodeSession> self(this);
    m_tool->beginMatchCodeReadyResult(
        [self, readyResult](bool ok) {
            if (self && readyResult)
                readyResult(ok);
        },
        [self, pairResult](bool ok) {
            if (self && pairResult)
                pairResult(ok);
        });
}

void VXMatchCodeSession::end()
{
    if (!m_tool)
        return;
    const QPointer<VXMatchCodeSession> &owner = currentOwner();
    if (owner && owner != this)
        return;
    m_tool->exitMatchCodeAndCloseDevice();
}

bool VXMatchCodeSession::accessDenied() const
{
    return m_tool && m_tool->openAccessDenied();
}
