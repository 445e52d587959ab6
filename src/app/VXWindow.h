#pragma once
// The application's one window; closing it ends the process.
#include <QMainWindow>

class VXWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit VXWindow(QWidget *parent = nullptr);
};
