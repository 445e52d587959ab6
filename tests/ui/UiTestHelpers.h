#pragma once
// Pointer helpers for the widget tests: real enter, leave, press and release through the
// window, as a user's pointer produces them.
#include <QCursor>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace vxuitest {

// A view's widget, found by its object name (null when it has none of that name and type).
template <typename T = QWidget>
T *part(const QObject *view, const char *name)
{
    return view ? view->findChild<T *>(QLatin1String(name)) : nullptr;
}

inline QWidget *showHost(QWidget *host, QSize size = QSize(1000, 700))
{
    host->resize(size);
    host->show();
    (void)QTest::qWaitForWindowExposed(host);
    return host;
}

inline void moveTo(QWidget *w, QPoint local)
{
    QWidget *top = w->window();
    // The platform cursor too, for code that asks where the pointer is.
    QCursor::setPos(top->mapToGlobal(w->mapTo(top, local)));
    QTest::mouseMove(top->windowHandle(), w->mapTo(top, local));
    QCoreApplication::processEvents();
}

inline void moveInto(QWidget *w) { moveTo(w, w->rect().center()); }

// Somewhere in the window outside the widget (the window's last pixel row).
inline void moveOutOf(QWidget *w)
{
    QWidget *top = w->window();
    QCursor::setPos(top->mapToGlobal(QPoint(top->width() - 1, top->height() - 1)));
    QTest::mouseMove(top->windowHandle(), QPoint(top->width() - 1, top->height() - 1));
    QCoreApplication::processEvents();
}

inline void click(QWidget *w, QPoint local)
{
    QWidget *top = w->window();
    const QPoint p = w->mapTo(top, local);
    QTest::mouseMove(top->windowHandle(), p);
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, p);
    QCoreApplication::processEvents();
}

inline void click(QWidget *w) { click(w, w->rect().center()); }

} // namespace vxuitest
