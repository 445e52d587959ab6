/*
 * Maps each service operation to a single request: an endpoint path, an ordered parameter list or
 * no body, a flag for authorization, and the two callbacks. Everything goes through send(), which
 * adds the user's token functions and hands over to WebAPIManager. Operations with a typed result
 * first wrap the caller's callback so that the JSON "data" becomes a record or a list, while the
 * others pass it on as it is. Failures reach the caller as the manager reports them.
 */
#include "cloud/WebAPI.h"

#include "store/VXUserInfoTool.h"

#include <QJsonArray>

namespace {
// Every request goes out with the signed-in user's token, and a token an answer brings is
// the user's new one.
void send(const void *requester, const QString &funcName, const std::optional<WebAPIParams> &param,
          bool needAuthorization, WebAPISuccess onSuceess, WebAPIFailure onFailed)
{
    WebAPIManager::sendRequestWithId(requester, funcName, param, needAuthorization, std::move(onSuceess),
                                     std::move(onFailed), WebAPI::userToken());
}

} // namespace

// Supplies functions rather than a token text, so the token is read when the request is assembled,
// and one saved in the meantime is used. The order of the three must match the members of
// WebAPIToken: read the current token, store a received one, run a continuation once the token is
// known.
WebAPIToken WebAPI::userToken()
{
    return {[] { return VXUserInfoTool::token(); },
            [](const QString &received) { VXUserInfoTool::saveToken(received); },
            [](std::function<void()> then) { VXUserInfoTool::whenTokenKnown(std::move(then)); }};
}

namespace {
// Keeps the members in the order given, which is also the order in which
// WebAPIManager::encodeParams() writes them into the body.
WebAPIParams params(std::initializer_list<std::pair<const char *, QString>> members)
{
    WebAPIParams p;
    for (const auto &[name, value] : members)
        p.append({QString::fromLatin1(name), value.isNull() ? QString(QLatin1String("")) : value});
    return p;
}

// Builds the record only when somebody wants it.
template <typename Private, typename Record>
WebAPISuccess recordSuccess(WebAPIRecordSuccess<Record> onSuceess)
{
    // An empty callback must stay empty: the manager tests for that before calling, whereas a
    // wrapper around it would look callable and then throw. Private has to be named at each use
    // because it appears in no argument, while Record is deduced from the callback.
    if (!onSuceess)
        return {};
    return [onSuceess](const QJsonValue &data) { onSuceess(Private::createWithObj(data)); };
}
} // namespace

// Sent without authorization, as there need be no user yet. Both passwords go out as given and are
// not compared here. The log masks members whose names contain "password", "captcha" or "token",
// so a renamed secret has to keep one of these words.
void WebAPI::user_register(const void *requester, const QString &email, const QString &nickname,
                           const QString &password, const QString &rePassword,
                           WebAPIRecordSuccess<Ret_user_register> onSuceess, WebAPIFailure onFailed)
{
    send(
        requester, QStringLiteral("user/register"),
        params({{"email", email}, {"nickname", nickname}, {"password", password}, {"rePassword", rePassword}}),
        false, recordSuccess<Private_Ret_user_register>(std::move(onSuceess)), std::move(onFailed));
}

// No token is sent, but one in the answer's headers is still picked up. The manager passes it to
// saveToken() before it runs onSuceess, so the callback can already start authorized requests.
void WebAPI::user_login(const void *requester, const QString &email, const QString &password,
                        WebAPIRecordSuccess<Ret_user_login> onSuceess, WebAPIFailure onFailed)
{
    send(requester, QStringLiteral("user/login"),
                                     params({{"email", email}, {"password", password}}), false,
                                     recordSuccess<Private_Ret_user_login>(std::move(onSuceess)),
                                     std::move(onFailed));
}

// Flagged for authorization, yet usable when no token was ever stored: the request waits until the
// token state is known and then goes out without the header.
void WebAPI::user_findPassword(const void *requester, const QString &email, WebAPISuccess onSuceess,
                               WebAPIFailure onFailed)
{
    send(requester, QStringLiteral("user/findPassword"),
                                     params({{"email", email}}), true, std::move(onSuceess),
                                     std::move(onFailed));
}

void WebAPI::user_validatePassword(const void *requester, const QString &captcha, const QString &email,
                                   WebAPISuccess onSuceess, WebAPIFailure onFailed)
{
    send(requester, QStringLiteral("user/validatePassword"),
                                     params({{"captcha", captcha}, {"email", email}}), true,
                                     std::move(onSuceess), std::move(onFailed));
}

// Nothing is remembered from user_validatePassword(), so the captcha and the address have to be
// passed again together with the new password.
void WebAPI::user_newPassword(const void *requester, const QString &captcha, const QString &email,
                              const QString &password, WebAPISuccess onSuceess, WebAPIFailure onFailed)
{
    send(requester, QStringLiteral("user/newPassword"),
                                     params({{"captcha", captcha}, {"email", email}, {"password", password}}),
                                     true, std::move(onSuceess), std::move(onFailed));
}

void WebAPI::user_updatePassword(const void *requester, const QString &email, const QString &password,
                                 const QString &rePassword, WebAPISuccess onSuceess, WebAPIFailure onFailed)
{
    send(
        requester, QStringLiteral("user/updatePassword"),
        params({{"email", email}, {"password", password}, {"rePassword", rePassword}}), true,
        std::move(onSuceess), std::move(onFailed));
}

// configContent is itself JSON but travels as a string member, so its quotes are escaped and the
// receiver has to parse it a second time. VXSyncTool passes the same configType here and to
// driver_config2_get().
void WebAPI::driver_config2_save(const void *requester, const QString &configContent,
                                 const QString &configType, const QString &filePath,
                                 WebAPISuccess onSuceess, WebAPIFailure onFailed)
{
    send(
        requester, QStringLiteral("driver/config2/save"),
        params({{"configContent", configContent}, {"configType", configType}, {"filePath", filePath}}),
        true, std::move(onSuceess), std::move(onFailed));
}

// A record with empty content still counts as success. Callers have to test configContent()
// themselves, as VXSyncTool does before it falls back to driver_config_get().
void WebAPI::driver_config2_get(const void *requester, const QString &configType,
                                WebAPIRecordSuccess<Ret_driver_config2_get> onSuceess, WebAPIFailure onFailed)
{
    send(requester, QStringLiteral("driver/config2/get"),
                                     params({{"configType", configType}}), true,
                                     recordSuccess<Private_Ret_driver_config2_get>(std::move(onSuceess)),
                                     std::move(onFailed));
}

void WebAPI::driver_config_get(const void *requester, WebAPIRecordSuccess<Ret_driver_config_get> onSuceess,
                               WebAPIFailure onFailed)
{
    // std::nullopt posts an empty body, which differs from an empty parameter list: that would be
    // encoded as "{}".
    send(requester, QStringLiteral("driver/config/get"), std::nullopt, true,
                                     recordSuccess<Private_Ret_driver_config_get>(std::move(onSuceess)),
                                     std::move(onFailed));
}

void WebAPI::driver_config_save(const void *requester, const QString &configContent, const QString &filePath,
                                WebAPISuccess onSuceess, WebAPIFailure onFailed)
{
    send(requester, QStringLiteral("driver/config/save"),
                                     params({{"configContent", configContent}, {"filePath", filePath}}), true,
                                     std::move(onSuceess), std::move(onFailed));
}

// Without authorization the request does not wait for the credential store, so the update check
// can go out right after launch.
void WebAPI::driver_version(const void *requester, const QString &versionType,
                            WebAPIRecordSuccess<Ret_driver_version> onSuceess, WebAPIFailure onFailed)
{
    send(requester, QStringLiteral("driver/version"),
                                     params({{"versionType", versionType}}), false,
                                     recordSuccess<Private_Ret_driver_version>(std::move(onSuceess)),
                                     std::move(onFailed));
}

void WebAPI::driver_latest_version(const void *requester,
                                   std::function<void(const QList<Ret_driver_latest_version> &list)> onSuceess,
                                   WebAPIFailure onFailed)
{
    WebAPISuccess wrapped;
    // recordSuccess() builds one record, so the list needs its own wrapper. As there, a missing
    // callback leaves it empty and the manager skips it.
    if (onSuceess) {
        wrapped = [onSuceess](const QJsonValue &data) {
            QList<Ret_driver_latest_version> list;
            // toArray() gives an empty array when "data" is missing or is no array, so the caller
            // then receives an empty list and not a failure.
            for (const QJsonValue &element : data.toArray())
                list.append(Private_Ret_driver_latest_version::createWithObj(element));
            onSuceess(list);
        };
    }
    send(requester, QStringLiteral("driver/latest/version"), std::nullopt, false,
                                     std::move(wrapped), std::move(onFailed));
}
