#include "app/VXStartTrace.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {
class FirstPaintWatcher : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            // After this paint pass the back buffer is flushed; the timer runs after that.
            QTimer::singleShot(0, this, [this] {
                std::fputs("first-frame\n", stdout);
                std::fflush(stdout);
                deleteLater();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};
} // namespace

namespace VXStartTrace {

void install(QWidget *window)
{
    if (qEnvironmentVariableIsEmpty("VEXLO_TRACE_START") || !window)
        return;
    auto *watcher = new FirstPaintWatcher(window);
    // The picture is painted by a child of the content; its first paint is the frame we mean.
    QWidget *picture = window->findChild<QWidget *>(QStringLiteral("bgImageV"));
    (picture ? picture : window)->installEventFilter(watcher);
}

} // namespace VXStartTrace
