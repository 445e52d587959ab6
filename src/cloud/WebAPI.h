/*
 * Declares the service operations as static functions that report through a success and a failure
 * callback. Operations with a typed result take a WebAPIRecordSuccess or a list callback, and the
 * rest receive the raw "data" value. Registration, login and the two version queries go out
 * without the user's token, while the others wait until it is known. Calls made outside the
 * application's main thread are queued to that thread first.
 */
#pragma once
// One typed operation per endpoint of the web service. Arguments left out (null texts) are
// sent as ""; endpoints with a result hand the caller a Ret_ record built from "data".
#include "cloud/WebAPIManager.h"
#include "cloud/WebAPIResults.h"

#include <QList>

// The record is passed by reference for the duration of the call, so a receiver that needs it
// later should take a copy.
template <typename Record>
using WebAPIRecordSuccess = std::function<void(const Record &record)>;

class WebAPI
{
public:
    // The signed-in user's token as every endpoint below sends and keeps it.
    static WebAPIToken userToken();

    WebAPI() = delete;

    static void user_register(const void *requester, const QString &email, const QString &nickname,
                              const QString &password, const QString &rePassword,
                              WebAPIRecordSuccess<Ret_user_register> onSuceess, WebAPIFailure onFailed);
    // The session token comes from the answer's headers and is saved through userToken(), so
    // callers need not take it from the record.
    static void user_login(const void *requester, const QString &email, const QString &password,
                           WebAPIRecordSuccess<Ret_user_login> onSuceess, WebAPIFailure onFailed);
    static void user_findPassword(const void *requester, const QString &email,
                                  WebAPISuccess onSuceess, WebAPIFailure onFailed);
    // captcha comes before email here and in user_newPassword(), while user_updatePassword()
    // begins with email. All are QString, so a swapped pair still compiles.
    static void user_validatePassword(const void *requester, const QString &captcha, const QString &email,
                                      WebAPISuccess onSuceess, WebAPIFailure onFailed);
    static void user_newPassword(const void *requester, const QString &captcha, const QString &email,
                                 const QString &password, WebAPISuccess onSuceess, WebAPIFailure onFailed);
    static void user_updatePassword(const void *requester, const QString &email, const QString &password,
                                    const QString &rePassword, WebAPISuccess onSuceess,
                                    WebAPIFailure onFailed);
    // filePath is sent even when it has no content; VXSyncTool passes an empty text.
    static void driver_config2_save(const void *requester, const QString &configContent,
                                    const QString &configType, const QString &filePath,
                                    WebAPISuccess onSuceess, WebAPIFailure onFailed);
    static void driver_config2_get(const void *requester, const QString &configType,
                                   WebAPIRecordSuccess<Ret_driver_config2_get> onSuceess,
                                   WebAPIFailure onFailed);
    // The untyped counterpart of driver_config2_get(): it takes no configuration type and posts no
    // body.
    static void driver_config_get(const void *requester,
                                  WebAPIRecordSuccess<Ret_driver_config_get> onSuceess,
                                  WebAPIFailure onFailed);
    static void driver_config_save(const void *requester, const QString &configContent,
                                   const QString &filePath, WebAPISuccess onSuceess, WebAPIFailure onFailed);
    static void driver_version(const void *requester, const QString &versionType,
                               WebAPIRecordSuccess<Ret_driver_version> onSuceess, WebAPIFailure onFailed);
    // Takes no version type and yields a list, in the order of the answer, where driver_version()
    // yields one record.
    static void driver_latest_version(const void *requester,
                                      std::function<void(const QList<Ret_driver_latest_version> &list)> onSuceess,
                                      WebAPIFailure onFailed);
};
