// The HTTP transport of the network module (libvexlo-http.so), over QNetworkAccessManager.
#include "cloud/VXHttpTransport.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {
class QtHttpTransport : public VXHttpTransport
{
public:
    void post(const QUrl &url, const VXHttpHeaders &headers, const QByteArray &body, int timeoutMs, Done done) override
    {
        // A client per request: nothing of one request (cookies, connections) reaches the next.
        auto *client = new QNetworkAccessManager;
        client->setTransferTimeout(timeoutMs);
        QNetworkRequest request(url);
        request.setTransferTimeout(timeoutMs);
        for (const auto &[name, value] : headers)
            request.setRawHeader(name, value);
        QNetworkReply *reply = client->post(request, body);
        QObject::connect(reply, &QNetworkReply::finished, client, [reply, client, done] {
            VXHttpAnswer answer;
            const QNetworkReply::NetworkError error = reply->error();
            const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            // A timeout counts as no answer whatever Qt reports for it.
            const bool timedOut =
                error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError;
            answer.answered = !timedOut && status.isValid();
            answer.complete = answer.answered && error == QNetworkReply::NoError;
            answer.status = answer.answered ? status.toInt() : 0;
            answer.headers = reply->rawHeaderPairs();
            answer.body = reply->readAll();
            reply->deleteLater();
            client->deleteLater();
            if (done)
                done(answer);
        });
    }
};
} // namespace

extern "C" Q_DECL_EXPORT VXHttpTransport *vexlo_http_transport()
{
    static QtHttpTransport transport;
    return &transport;
}
