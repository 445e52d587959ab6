#include "app/VXWindow.h"

VXWindow::VXWindow(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Vexlo"));
    setFixedSize(1000, 700);
    setCentralWidget(new QWidget(this));
}
