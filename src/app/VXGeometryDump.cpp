#include "app/VXGeometryDump.h"
#include "ui/kit/style/VXLayerEffect.h"

#include <QAbstractButton>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QSaveFile>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace {

QString textOf(const QWidget *w)
{
    if (auto *b = qobject_cast<const QAbstractButton *>(w))
        return b->text();
    if (auto *l = qobject_cast<const QLabel *>(w))
        return l->text();
    if (auto *e = qobject_cast<const QLineEdit *>(w))
        return e->displayText(); // a password entry shows only its bullets
    return {};
}

// Ancestors by name, or by class where they have none (popups are told apart by their class).
QString pathOf(const QWidget *w)
{
    QStringList names;
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        names.prepend(p->objectName().isEmpty() ? QString::fromLatin1(p->metaObject()->className()) : p->objectName());
    return names.join(QLatin1Char('/'));
}

// How opaque the widget is drawn: the product of its own and its ancestors' fades.
double alphaOf(const QWidget *w)
{
    double alpha = 1.0;
    for (; w; w = w->parentWidget())
        alpha *= VXLayerEffect::alphaOf(w);
    return alpha;
}

QJsonObject describe(const QWidget *w)
{
    const QPoint origin = w->mapToGlobal(QPoint(0, 0));
    QJsonObject o;
    o.insert(QStringLiteral("name"), w->objectName());
    o.insert(QStringLiteral("class"), QString::fromLatin1(w->metaObject()->className()));
    o.insert(QStringLiteral("path"), pathOf(w));
    o.insert(QStringLiteral("rect"), QJsonArray{origin.x(), origin.y(), w->width(), w->height()});
    // The part not clipped by a scrolled list or covered by siblings: where a press would land.
    const QRect shown = w->visibleRegion().boundingRect().translated(origin);
    o.insert(QStringLiteral("shown"), QJsonArray{shown.x(), shown.y(), shown.width(), shown.height()});
    o.insert(QStringLiteral("text"), textOf(w));
    o.insert(QStringLiteral("enabled"), w->isEnabled());
    o.insert(QStringLiteral("alpha"), alphaOf(w));
    if (auto *e = qobject_cast<const QLineEdit *>(w)) {
        o.insert(QStringLiteral("placeholder"), e->placeholderText());
        o.insert(QStringLiteral("secure"), e->echoMode() != QLineEdit::Normal);
    }
    if (w->isWindow())
        o.insert(QStringLiteral("title"), w->windowTitle());
    return o;
}

QByteArray snapshot()
{
    QJsonArray widgets;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        widgets.append(describe(top));
        for (QWidget *w : top->findChildren<QWidget *>()) {
            if (w->isVisible() && (!w->objectName().isEmpty() || !textOf(w).isEmpty() || qobject_cast<QLineEdit *>(w)))
                widgets.append(describe(w));
        }
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("widgets"), widgets}}).toJson(QJsonDocument::Compact);
}

} // namespace

namespace VXGeometryDump {

void install(QObject *parent)
{
    const QString path = qEnvironmentVariable("VEXLO_DUMP_GEOMETRY");
    if (path.isEmpty())
        return;
    auto *timer = new QTimer(parent);
    timer->setInterval(100);
    auto last = std::make_shared<QByteArray>();
    QObject::connect(timer, &QTimer::timeout, parent, [path, last] {
        const QByteArray now = snapshot();
        if (now == *last)
            return;
        // Written whole and renamed, so a reader never sees half a file.
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly) && file.write(now) == now.size() && file.commit())
            *last = now;
    });
    timer->start();
}

} // namespace VXGeometryDump
