#pragma once
// An Xvfb of the benchmark's own on a free display number, stopped when the object goes.
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QThread>

class VXPrivateXvfb
{
public:
    // Starts the server and waits for its socket; display() is empty when that failed.
    VXPrivateXvfb()
    {
        QString display;
        for (int n = 150; n < 200 && display.isEmpty(); ++n) {
            if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))
                && !QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
                display = QStringLiteral(":%1").arg(n);
        }
        if (display.isEmpty())
            return;
        m_process.start(QStringLiteral("Xvfb"), {display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
        if (!m_process.waitForStarted(5000))
            return;
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(display.mid(1));
        for (int i = 0; i < 200 && !QFileInfo::exists(socket); ++i)
            QThread::msleep(25);
        if (QFileInfo::exists(socket))
            m_display = display;
    }
    ~VXPrivateXvfb()
    {
        m_process.terminate();
        m_process.waitForFinished(3000);
    }
    QString display() const { return m_display; }

private:
    QProcess m_process;
    QString m_display;
};
