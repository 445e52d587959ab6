#include "cloud/WebAPIManager.h"

#include "cloud/VXHttpTransport.h"
#include "cloud/VXServiceURL.h"
#include "util/VXLog.h"
#include "util/VXTexts.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <cmath>
#include <memory>

namespace {
QString g_languageCode;
int g_timeoutMs = WebAPIManager::kTimeoutMs;

QByteArray jsonString(const QString &text)
{
    // An array of one text is the shortest way to Qt's JSON escaping.
    QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return json.mid(1, json.size() - 2);
}

bool isSecretMember(const QString &name)
{
    return name.contains(QLatin1String("password"), Qt::CaseInsensitive)
        || name.contains(QLatin1String("captcha"), Qt::CaseInsensitive)
        || name.contains(QLatin1String("token"), Qt::CaseInsensitive);
}

// The parameters as they may appear in the log: secrets masked.
QString loggableParams(const std::optional<WebAPIParams> &param)
{
    if (!param)
        return QStringLiteral("(no body)");
    QStringList parts;
    for (const auto &[name, value] : *param)
        parts << name + QStringLiteral(" = ")
                + (isSecretMember(name) ? QStringLiteral("******") : value);
    return QStringLiteral("{") + parts.join(QStringLiteral(", ")) + QStringLiteral("}");
}

// The service's code as a 32-bit signed integer, as far as a JSON number can say it.
qint32 int32Code(double value)
{
    if (!std::isfinite(value) || std::fabs(value) >= 9.2e18)
        return 0;
    return static_cast<qint32>(static_cast<quint32>(static_cast<qint64>(value)));
}

void pickUpToken(const VXHttpAnswer &answer, const std::function<void(const QString &)> &received)
{
    if (!received)
        return;
    // The token is the last non-empty "Authorization"/"authorization" field, taken whole:
    // commas and blanks inside it are part of it. Qt hands repeated fields over as one value,
    // joined with ", " in the order received, so only that separator divides fields (a token
    // that holds ", " itself cannot be told apart from two fields).
    for (const auto &[key, value] : answer.headers) {
        if (key.compare("authorization", Qt::CaseInsensitive) != 0)
            continue;
        const QStringList fields = QString::fromUtf8(value).split(QStringLiteral(", "));
        for (auto field = fields.crbegin(); field != fields.crend(); ++field) {
            if (!field->isEmpty()) {
                received(*field);
                break;
            }
        }
    }
}

struct Outcome {
    bool success = false;
    QJsonValue data;
    int code = 0;
    QString message;
};

Outcome failure(int code, const QString &message)
{
    Outcome o;
    o.code = code;
    o.message = message;
    return o;
}

Outcome evaluate(const VXHttpAnswer &answer, const std::function<void(const QString &)> &tokenReceived)
{
    if (!answer.answered)
        return failure(0, VXText::requestFailed());
    if (answer.status < 200 || answer.status > 299)
        return failure(answer.status, VXText::requestFailed());
    if (!answer.complete) // a 2xx answer cut short
        return failure(0, VXText::requestFailed());

    pickUpToken(answer, tokenReceived);

    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(answer.body, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return failure(-1, VXText::requestFailed());
    const QJsonObject envelope = doc.object();
    const QJsonValue code = envelope.value(QLatin1String("code"));
    const QJsonValue msg = envelope.value(QLatin1String("msg"));
    // Only an exact 0 is success: 0.5 or 2^32 would truncate to 0 but are no success code.
    if (code.isDouble() && code.toDouble() == 0.0) {
        Outcome o;
        o.success = true;
        o.data = envelope.value(QLatin1String("data"));
        return o;
    }
    return failure(code.isDouble() ? int32Code(code.toDouble()) : 0, msg.isString() ? msg.toString() : QString(""));
}
} // namespace

QString WebAPIManager::languageCode()
{
    if (g_languageCode.isEmpty())
        g_languageCode = VXLanguageCodeForPreferredLanguages(VXPreferredLanguages());
    return g_languageCode;
}

QByteArray WebAPIManager::encodeParams(const WebAPIParams &param)
{
    QByteArray body("{");
    for (qsizetype i = 0; i < param.size(); ++i) {
        if (i)
            body += ',';
        body += jsonString(param[i].first) + ':' + jsonString(param[i].second);
    }
    return body + '}';
}

void WebAPIManager::sendRequestWithId(const void *requester, const QString &funcName,
                                      const std::optional<WebAPIParams> &param, bool needAuthorization,
                                      WebAPISuccess onSuceess, WebAPIFailure onFailed, const WebAPIToken &token)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread()) {
        // Callbacks, the language code and the token belong to the main thread.
        QMetaObject::invokeMethod(app, [=] {
            sendRequestWithId(requester, funcName, param, needAuthorization, onSuceess, onFailed, token);
        }, Qt::QueuedConnection);
        return;
    }
    if (needAuthorization && token.whenKnown) {
        // Just after start the token may still be on its way from the credential store; sent
        // now, the request would go out as a signed-out one.
        WebAPIToken known = token;
        known.whenKnown = nullptr;
        token.whenKnown([=] {
            sendRequestWithId(requester, funcName, param, needAuthorization, onSuceess, onFailed, known);
        });
        return;
    }

    const QUrl url(QStringLiteral("%1/%2").arg(VXServiceURL::baseURL(), funcName));
    VXHttpHeaders headers{{"lang", languageCode().toUtf8()}};
    if (needAuthorization) {
        // A token never stored leaves the header out; the empty one after sign-out is sent.
        const QString current = token.current ? token.current() : QString();
        if (!current.isNull())
            headers.append({QByteArray("authorization"), current.isEmpty() ? QByteArray("") : current.toUtf8()});
    }
    headers.append({QByteArray("Content-Type"), QByteArray("application/json")});
    VXLog(VXLogWebApi, "POST %@ %@", url.toString(), loggableParams(param));

    const std::function<void(const QString &)> tokenReceived = token.received;
    VXHttpTransport::shared()->post(
        url, headers, param ? encodeParams(*param) : QByteArray(), g_timeoutMs, [=](const VXHttpAnswer &answer) {
            const Outcome outcome = evaluate(answer, tokenReceived);
            if (outcome.success) {
                VXLog(VXLogWebApi, "%@ succeeded", funcName);
                if (onSuceess)
                    onSuceess(outcome.data);
            } else {
                VXLog(VXLogWebApi, "%@ failed: %d %@", funcName, outcome.code, outcome.message);
                if (onFailed)
                    onFailed(outcome.code, outcome.message);
            }
        });
}

void WebAPIManager::setTimeoutMsForTesting(int ms)
{
    g_timeoutMs = ms;
}

void WebAPIManager::resetLanguageCodeForTesting()
{
    g_languageCode.clear();
}
