#pragma once
// A client connection to a local (UNIX domain) stream socket, read through the event loop:
// the compositors' IPC sockets. Plain POSIX sockets, so that the programs need not load the
// network module for them.
#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class QSocketNotifier;

class VXUnixStream : public QObject
{
    Q_OBJECT
public:
    explicit VXUnixStream(QObject *parent = nullptr);
    ~VXUnixStream() override;

    // Connects at once (a local socket answers or refuses within the call); false with the
    // reason in error() when nobody listens there.
    bool open(const QString &path);
    bool isOpen() const { return m_fd >= 0; }
    QString error() const { return m_error; }
    // Writes everything (the socket is local and the messages small); false when it failed.
    bool write(const QByteArray &bytes);
    void close();

    // Whether something listens at path; for diagnostics.
    static bool probe(const QString &path, QString *error = nullptr);

    std::function<void(const QByteArray &)> onData;
    std::function<void()> onClosed;

private:
    void readable();

    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
    QString m_error;
};
