// The web service's answers: the "Authorization" field that may bring a new token, and the body
// with its envelope {"code", "msg", "data"} and the records read from "data". Input: the field's
// value up to the first newline, then the body.
#include "FuzzSupport.h"
#include "cloud/VXHttpTransport.h"
#include "cloud/WebAPIManager.h"
#include "cloud/WebAPIResults.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Shared with the transport, which hands it over as it stands, so it must be filled before the
// request is sent.
VXHttpAnswer g_answer;

class AnsweringTransport : public VXHttpTransport
{
public:
    // Answers before returning; the checks that directly follow the request rely on this.
    void post(const QUrl &, const VXHttpHeaders &, const QByteArray &, int, Done done) override { done(g_answer); }
};

// The result is dropped: the point is that parsing and describing survive a value of any JSON
// type.
template <typename Private>
void readRecord(const QJsonValue &data)
{
    const Private record = Private::createWithObj(data);
    (void)record.descriptionWithLocale();
}

} // namespace

VXHttpTransport *VXHttpTransport::shared()
{
    static AnsweringTransport transport;
    return &transport;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    vxfuzz::setUp();
    const QByteArray input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const qsizetype newline = input.indexOf('\n');
    // Starts from a blank answer, or headers appended for earlier inputs would pile up and a
    // finding would not replay from its own input.
    g_answer = VXHttpAnswer();
    g_answer.answered = g_answer.complete = true;
    g_answer.status = 200;
    // "abc\n{}" gives the field "abc" and the body "{}"; "{}" alone gives no field at all, while a
    // leading newline gives an empty one.
    if (newline >= 0)
        g_answer.headers.append({QByteArray("Authorization"), input.left(newline)});
    g_answer.body = newline >= 0 ? input.mid(newline + 1) : input;

    int outcomes = 0;
    bool succeeded = false;
    QStringList tokens;
    WebAPIToken token;
    token.current = [] { return QStringLiteral("current-token"); };
    token.received = [&tokens](const QString &t) { tokens << t; };
    // The callbacks hold references to locals, so they must not run after this function returns.
    WebAPIManager::sendRequestWithId(
        nullptr, QStringLiteral("fuzz"), std::nullopt, true,
        [&](const QJsonValue &value) {
            ++outcomes;
            succeeded = true;
            readRecord<Private_Ret_user_register>(value);
            readRecord<Private_Ret_user_login>(value);
            readRecord<Private_Ret_driver_config_get>(value);
            readRecord<Private_Ret_driver_config2_get>(value);
            readRecord<Private_Ret_driver_latest_version>(value);
            readRecord<Private_Ret_driver_version>(value);
        },
        [&](int, const QString &) { ++outcomes; }, token);

    vxfuzz::check(outcomes == 1, "an answer must call exactly one callback, once");
    vxfuzz::check(tokens.size() <= 1, "one answer gives at most one token");
    // For a field such as "a, b", passing the whole value on as one token would stop the run here.
    for (const QString &t : tokens)
        vxfuzz::check(!t.isEmpty() && !t.contains(QStringLiteral(", ")), "a token is one non-empty field");
    if (succeeded) {
        // Only the exact number 0 is success.
        const QJsonValue code = QJsonDocument::fromJson(g_answer.body).object().value(QStringLiteral("code"));
        vxfuzz::check(code.isDouble() && code.toDouble() == 0.0, "success without \"code\": 0");
    }
    return 0;
}
