#pragma once
// The one way to the web service: POST <base URL>/<endpoint path> with a JSON body, the
// "lang" header and, when asked, the "authorization" header; the answer's envelope
// {"code", "msg", "data"} decides which one of the two callbacks runs, once, on the main thread.
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <optional>


// Body members in the order they are sent.
using WebAPIParams = QList<QPair<QString, QString>>;
// The envelope's "data" (undefined when the answer has none).
using WebAPISuccess = std::function<void(const QJsonValue &data)>;
using WebAPIFailure = std::function<void(int code, const QString &message)>;

// The sign-in token of a request, kept by the caller: current() is sent as "authorization"
// when the endpoint needs it (a null one leaves the header out), and every token an answer
// brings is handed to received. Both run on the main thread.
struct WebAPIToken {
    std::function<QString()> current;
    std::function<void(const QString &token)> received;
    // Runs its argument once current() can be asked (at once when it can already); empty means
    // at once. Only requests that need the token wait for it.
    std::function<void(std::function<void()> then)> whenKnown;
};

class WebAPIManager
{
public:
    WebAPIManager() = delete;

    // requester is not used; it names the caller for the reader of the code.
    static void sendRequestWithId(const void *requester, const QString &funcName,
                                  const std::optional<WebAPIParams> &param, bool needAuthorization,
                                  WebAPISuccess onSuceess, WebAPIFailure onFailed,
                                  const WebAPIToken &token = {});

    // "cn" or "en", decided at the first request and kept for the life of the process.
    static QString languageCode();

    // The JSON object text of the parameters, members in order.
    static QByteArray encodeParams(const WebAPIParams &param);

    static constexpr int kTimeoutMs = 15000;
    // Tests only: a shorter timeout, and forgetting the language decision.
    static void setTimeoutMsForTesting(int ms);
    static void resetLanguageCodeForTesting();
};
