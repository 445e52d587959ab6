// A plain Wayland window with the app id given as its argument, for the compositor tests.
#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>

namespace {

class Window : public QRasterWindow
{
protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(QRect(QPoint(), size()), Qt::darkCyan); }
};

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QString appId = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("org.example.Window");
    // Qt's Wayland platform gives the desktop file name to the compositor as the app id.
    QGuiApplication::setDesktopFileName(appId);
    Window w;
    w.setTitle(appId);
    w.resize(320, 240);
    w.show();
    return app.exec();
}
