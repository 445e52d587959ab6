// The floor of the start-up benchmark: one empty 1000 x 700 Qt Widgets window, reporting its
// first painted frame the way vexlo does ("first-frame" on standard output).
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {
class Window : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_seen)
            return;
        m_seen = true;
        QTimer::singleShot(0, [] {
            std::fputs("first-frame\n", stdout);
            std::fflush(stdout);
        });
    }

private:
    bool m_seen = false;
};
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Window w;
    w.setWindowTitle(QStringLiteral("floor"));
    w.setFixedSize(1000, 700);
    w.show();
    return app.exec();
}
