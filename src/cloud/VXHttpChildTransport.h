#pragma once
// HTTP requests made by a short-lived child process, so that the calling program never loads the
// network module (QtNetwork, OpenSSL and what they bring stay out of the window for its whole
// life). The child is a program that answers serve() for its child arguments: it reads one
// request from standard input, sends it with the network module and writes the answer to
// standard output, both as one JSON object (no secret reaches a command line). A child that
// cannot be started sends the request in this process instead; one that dies or answers
// nonsense counts as an unanswered request. Main thread only.
#include "cloud/VXHttpTransport.h"

#include <QString>
#include <QStringList>

class VXHttpChildTransport : public VXHttpTransport
{
public:
    // program with arguments must lead to serve() in the child.
    VXHttpChildTransport(QString program, QStringList arguments);

    void post(const QUrl &url, const VXHttpHeaders &headers, const QByteArray &body, int timeoutMs,
              Done done) override;

    // The argument that makes a program the child (its only argument).
    static constexpr const char *kChildArgument = "--vexlo-http-child";
    static bool isChildCall(int argc, char **argv);
    // In the child: one request from standard input, its answer to standard output. The exit
    // status is 0 when an answer (or its absence) was written, 1 for a request it cannot read.
    static int serve(int argc, char **argv);

    // The two JSON documents between the processes (public for tests).
    struct Request {
        QUrl url;
        VXHttpHeaders headers;
        QByteArray body;
        int timeoutMs = 0;
    };
    static QByteArray encodeRequest(const Request &request);
    static bool decodeRequest(const QByteArray &json, Request *request);
    static QByteArray encodeAnswer(const VXHttpAnswer &answer);
    static bool decodeAnswer(const QByteArray &json, VXHttpAnswer *answer);

private:
    QString m_program;
    QStringList m_arguments;
};
