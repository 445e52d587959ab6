#pragma once
// The pairing wizard's hold on the pairing tool, without any widget: runs a pairing whose
// results reach the wizard only while the session lives, and gives the receiver back (leave
// request, device closed) when the wizard ends it, is destroyed, or the application quits.
#include "pairing/VXMatchCodeTool.h"

#include <QObject>
#include <QPointer>

#include <functional>

class VXMatchCodeSession : public QObject
{
    Q_OBJECT
public:
    using ResultBlock = std::function<void(bool)>;

    explicit VXMatchCodeSession(VXMatchCodeTool *tool, QObject *parent = nullptr);
    ~VXMatchCodeSession() override;

    // Runs a pairing with the tool; each result comes at most once, on the main thread, and
    // never after this session has ended or gone.
    void begin(ResultBlock readyResult, ResultBlock pairResult);
    // Stops the pairing: the receiver leaves pairing mode and is closed. A pairing that a newer
    // session started is left alone, so that a wizard fading out cannot stop the next one.
    void end();
    // After a failed ready result: the receiver is there but the user may not open it.
    bool accessDenied() const;

    VXMatchCodeTool *tool() const { return m_tool; }

private:
    QPointer<VXMatchCodeTool> m_tool;
};
