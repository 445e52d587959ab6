/*
 * Renders widgets into PNG files and holds the state the gallery pages share. The folder and
 * language set here go into every file name, so both must be set before the first save().
 */
#include "GallerySupport.h"

#include "ui/kit/controls/VXImageView.h"
#include "ui/kit/style/VXColor.h"
#include "ui/kit/style/VXFont.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

#include <cstdio>

namespace gallery {
namespace {
QString g_out;
QString g_lang;
// Counts files, not pages: a save() that succeeds at both scales adds 2.
int g_written = 0;
} // namespace

void spin(int ms)
{
    QElapsedTimer t;
    t.start();
    // Keeps processing events until the time is up; a plain sleep would leave animations and
    // timers standing still.
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void save(QWidget *w, const QString &name)
{
    for (int scale : {1, 2}) {
        // A 1000 × 700 widget gives 2000 × 1400 pixels at scale 2; the device pixel ratio keeps
        // the layout the same.
        QPixmap pm(w->size() * scale);
        pm.setDevicePixelRatio(scale);
        pm.fill(Qt::white);
        // Without DrawWindowBackground, the white fill shows wherever the widget paints no
        // background.
        w->render(&pm, QPoint(), QRegion(), QWidget::DrawChildren);
        const QString file = QStringLiteral("%1/%2_%3@%4x.png").arg(g_out, name, g_lang).arg(scale);
        if (pm.save(file))
            ++g_written;
        else
            std::fprintf(stderr, "vexlo-gallery: cannot write %s\n", qPrintable(file));
    }
}

QLabel *caption(QWidget *parent, const QString &text, int x, int y)
{
    auto *l = new QLabel(text, parent);
    l->setFont(VXFont::STHeitiSCLight(12));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, VXColor::appStyle_909090());
    l->setPalette(p);
    l->setGeometry(x, y, 200, 16);
    l->show();
    return l;
}

void showAsMainScreen(QWidget *host)
{
    host->resize(1000, 700);
    host->setPalette(QPalette(VXColor::appStyle_F9F9F9()));
    host->setAutoFillBackground(true);
    auto *mouse = new VXImageView(host);
    mouse->setImageName(QStringLiteral("bg_mouse"));
    mouse->setGeometry(350, 130, 300, 440);
    host->show();
}

QString outputFolder() { return g_out; }
QString language() { return g_lang; }
void setOutput(const QString &folder) { g_out = folder; }
void setLanguage(const QString &lang) { g_lang = lang; }
int written() { return g_written; }

} // namespace gallery
