/*
 * Sends an HTTP request through a helper process and also holds the helper's own side. In the
 * calling program, post() starts the helper, writes the encoded request to its standard input and
 * decodes the answer from its standard output when it finishes. In the helper, serve() decodes
 * that request, hands it to the module's transport and writes back the encoded answer. Both
 * directions use the same JSON helpers, so a changed field must change in its encoder and decoder
 * together.
 */
#include "cloud/VXHttpChildTransport.h"

#include "util/VXLog.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QProcess>

#include <cstring>

namespace {
// Bytes travel as base64, so that header values and bodies come through exactly as they are.
QJsonValue bytes(const QByteArray &b)
{
    return QString::fromLatin1(b.toBase64());
}

// An empty string is valid and gives empty bytes, so a request without a body passes. A value that
// is missing, is no string or has a character outside base64 returns false and leaves *out as it
// was.
bool readBytes(const QJsonValue &v, QByteArray *out)
{
    if (!v.isString())
        return false;
    const auto decoded = QByteArray::fromBase64Encoding(v.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return false;
    *out = *decoded;
    return true;
}

QJsonArray headerArray(const VXHttpHeaders &headers)
{
    QJsonArray a;
    for (const auto &[name, value] : headers)
        a.append(QJsonArray{bytes(name), bytes(value)});
    return a;
}

// Collects into a local list, so *out changes only when every pair was read. An element that is no
// array becomes an empty one in toArray() and fails the size check.
bool readHeaders(const QJsonValue &v, VXHttpHeaders *out)
{
    if (!v.isArray())
        return false;
    VXHttpHeaders headers;
    for (const QJsonValue &pair : v.toArray()) {
        const QJsonArray p = pair.toArray();
        QByteArray name, value;
        if (p.size() != 2 || !readBytes(p[0], &name) || !readBytes(p[1], &value))
            return false;
        headers.append({name, value});
    }
    *out = headers;
    return true;
}

// Broken JSON and JSON that is no object both come back as an empty object. The decoders then need
// no separate check, because the required fields are missing and their type tests fail.
QJsonObject objectOf(const QByteArray &json)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    return error.error == QJsonParseError::NoError ? doc.object() : QJsonObject();
}
} // namespace

VXHttpChildTransport::VXHttpChildTransport(QString program, QStringList arguments)
    : m_program(std::move(program)), m_arguments(std::move(arguments))
{
}

// The URL is written fully encoded because decodeRequest parses it in strict mode, which does not
// repair stray characters.
QByteArray VXHttpChildTransport::encodeRequest(const Request &request)
{
    return QJsonDocument(QJsonObject{{"url", request.url.toString(QUrl::FullyEncoded)},
                                     {"headers", headerArray(request.headers)},
                                     {"body", bytes(request.body)},
                                     {"timeoutMs", request.timeoutMs}})
        .toJson(QJsonDocument::Compact);
}

bool VXHttpChildTransport::decodeRequest(const QByteArray &json, Request *request)
{
    const QJsonObject o = objectOf(json);
    Request r;
    r.url = QUrl(o.value(QLatin1String("url")).toString(), QUrl::StrictMode);
    // A timeout that is missing or no whole number becomes -1 and is refused by the check below; 0
    // is accepted.
    r.timeoutMs = o.value(QLatin1String("timeoutMs")).toInt(-1);
    if (!r.url.isValid() || r.url.isRelative() || r.timeoutMs < 0 || !readHeaders(o.value(QLatin1String("headers")), &r.headers)
        || !readBytes(o.value(QLatin1String("body")), &r.body))
        return false;
    *request = r;
    return true;
}

QByteArray VXHttpChildTransport::encodeAnswer(const VXHttpAnswer &answer)
{
    return QJsonDocument(QJsonObject{{"answered", answer.answered},
                                     {"complete", answer.complete},
                                     {"status", answer.status},
                                     {"headers", headerArray(answer.headers)},
                                     {"body", bytes(answer.body)}})
        .toJson(QJsonDocument::Compact);
}

bool VXHttpChildTransport::decodeAnswer(const QByteArray &json, VXHttpAnswer *answer)
{
    const QJsonObject o = objectOf(json);
    VXHttpAnswer a;
    const QJsonValue answered = o.value(QLatin1String("answered"));
    const QJsonValue complete = o.value(QLatin1String("complete"));
    const QJsonValue status = o.value(QLatin1String("status"));
    if (!answered.isBool() || !complete.isBool() || !status.isDouble()
        || !readHeaders(o.value(QLatin1String("headers")), &a.headers) || !readBytes(o.value(QLatin1String("body")), &a.body))
        return false;
    // An unanswered request has complete false and status 0 whatever the JSON says: answered false
    // with status 200 is read as status 0. The fields must still all be present with the right
    // types.
    a.answered = answered.toBool();
    a.complete = a.answered && complete.toBool();
    a.status = a.answered ? status.toInt() : 0;
    *answer = a;
    return true;
}

// The handlers below share the settled flag, and the first to set it decides the outcome, so done
// runs at most once. It does not run for a request still open when the application quits.
void VXHttpChildTransport::post(const QUrl &url, const VXHttpHeaders &headers, const QByteArray &body,
                                int timeoutMs, Done done)
{
    auto *child = new QProcess(QCoreApplication::instance());
    child->setProgram(m_program);
    child->setArguments(m_arguments);
    // Whatever the network stack might say goes nowhere: the programs print nothing by default.
    child->setStandardErrorFile(QProcess::nullDevice());
    auto settled = std::make_shared<bool>(false);
    QObject::connect(child, &QProcess::errorOccurred, child,
                     [child, settled, url, headers, body, timeoutMs, done](QProcess::ProcessError error) {
                         // Only a failed start is handled here, because QProcess does not emit
                         // finished() for it. After a crash finished() does follow, and the
                         // handler below reports the request as unanswered.
                         if (error != QProcess::FailedToStart || *settled)
                             return;
                         *settled = true;
                         VXLog(VXLogWebApi, "the request helper %@ cannot be started (%@); sending in this process",
                               child->program(), child->errorString());
                         child->deleteLater();
                         // Goes to module() and not shared(), since shared() may return this very
                         // transport, which would try to start the same helper again.
                         VXHttpTransport::module()->post(url, headers, body, timeoutMs, done);
                     });
    QObject::connect(child, &QProcess::finished, child, [child, settled, done](int exitCode, QProcess::ExitStatus status) {
        if (*settled)
            return;
        *settled = true;
        VXHttpAnswer answer;
        // The output counts only after a normal exit with code 0, which serve() returns once the
        // answer is written and flushed.
        if (status != QProcess::NormalExit || exitCode != 0
            || !decodeAnswer(child->readAllStandardOutput(), &answer)) {
            VXLog(VXLogWebApi, "the request helper ended without an answer (status %d)", exitCode);
            answer = VXHttpAnswer();
        }
        child->deleteLater();
        if (done)
            done(answer);
    });
    // A program that ends takes its requests with it (and leaves no child running).
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, child, [child, settled] {
        *settled = true;
        // settled is set before the kill because waitForFinished can emit finished() from within,
        // and done must not run while the application is quitting. The wait is limited to one
        // second.
        child->kill();
        child->waitForFinished(1000);
    });
    child->start();
    // errorOccurred can be emitted inside start(), so the handler above may already have passed
    // the request on by this point.
    if (*settled)
        return; // could not start: sent in this process already
    // Buffered until the child runs; closing the channel after the request ends its input.
    child->write(encodeRequest({url, headers, body, timeoutMs}));
    // serve() reads its input up to the end, so without this close the helper would wait forever
    // and the request would never be sent.
    child->closeWriteChannel();
}

// The argument must be the only one; with anything beside it the program starts as usual.
bool VXHttpChildTransport::isChildCall(int argc, char **argv)
{
    return argc == 2 && std::strcmp(argv[1], kChildArgument) == 0;
}

int VXHttpChildTransport::serve(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        return 1;
    Request request;
    if (!decodeRequest(in.readAll(), &request))
        return 1;
    // The callback ends the event loop with exit(), which has an effect only while exec() runs.
    // This relies on the rule that post() returns first and calls done later.
    VXHttpTransport::module()->post(request.url, request.headers, request.body, request.timeoutMs,
                                    [&app](const VXHttpAnswer &answer) {
                                        QFile out;
                                        const bool written = out.open(stdout, QIODevice::WriteOnly)
                                            && out.write(encodeAnswer(answer)) >= 0 && out.flush();
                                        app.exit(written ? 0 : 1);
                                    });
    return app.exec();
}
