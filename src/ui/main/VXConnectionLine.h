#pragma once
// The line under the mouse picture that says whether the mouse is connected now and how: a
// dot (coloured while connected) and the sentence. It only shows what it is told.
#include "engine/VXMouseListener.h"

#include <QWidget>

class VXConnectionLine : public QWidget
{
    Q_OBJECT
public:
    explicit VXConnectionLine(QWidget *parent = nullptr);

    // Also takes the current language's sentence again.
    void setConnection(VXMouseListener::Connection connection);
    VXMouseListener::Connection connection() const { return m_connection; }
    QString text() const { return m_text; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    VXMouseListener::Connection m_connection = VXMouseListener::Connection::None;
    QString m_text;
};
