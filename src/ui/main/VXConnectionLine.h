#pragma once
// The line under the mouse picture that says whether the mouse is connected now and how: a
// dot (coloured while connected) and the sentence. It only shows what it is told.
#include "engine/VXMouseConnection.h"

#include <QWidget>

class VXConnectionLine : public QWidget
{
    Q_OBJECT
public:
    explicit VXConnectionLine(QWidget *parent = nullptr);

    // Also takes the current language's sentence again.
    void setConnection(VXMouseConnection connection);
    VXMouseConnection connection() const { return m_connection; }
    QString text() const { return m_text; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    VXMouseConnection m_connection = VXMouseConnection::None;
    QString m_text;
};
