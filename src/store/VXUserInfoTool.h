#pragma once
// The signed-in user of the web service, one per process: nickname and e-mail in the user
// file, the token in the credential store. The user is signed in while the token is not empty.
// Loaded once at start (load); every change is written through at once. Main thread only.
#include "store/VXUserInfoModel.h"

#include <QString>

#include <functional>

class VXUserInfoTool
{
public:
    // Reads the user file and starts reading the token; returns without waiting for the
    // credential store (a locked keyring may ask the user first). A missing or unreadable
    // file gives an empty record; a token found only in an earlier version's file is taken
    // when the credential store holds none, and moved to the credential store by the next save.
    static void load();
    // False while the token read started by load is under way (the token reads as null then).
    static bool isTokenKnown();
    // Runs then once the token is known: at once, or when the credential store answers, or
    // when it has not answered within the wait limit (the token is then taken as absent).
    static void whenTokenKnown(std::function<void()> then);
    static constexpr int kTokenWaitMs = 5000;
    static void setTokenWaitMsForTesting(int ms);

    static void saveNickName(const QString &nickName);
    static void saveEmail(const QString &email);
    static void saveToken(const QString &token);
    static bool isLogin();
    // Signs out: every field becomes the empty string and is written.
    static void cleanUserInfo();

    static QString nickName();
    static QString email();
    static QString token();
    static const VXUserInfoModel &userInfo();

    // "userinfo.archiver" in the "Vexlo" folder under the data home.
    static QString userInfoFilePath();
    // The name under which the token is kept in the credential store.
    static QString tokenAccount();
    // Called with the reason when the user file cannot be written (the earlier file stays);
    // the window shows it.
    static void setWriteFailedHandler(std::function<void(const QString &reason)> handler);
    // Called once a run, the first time a token cannot be put into the credential store (the
    // user refused the keyring's prompt, or the session has no store): the user stays signed in
    // until the program ends, and the window says so.
    static void setTokenKeptInMemoryHandler(std::function<void()> handler);
    // Credential-store writes still under way (they finish on the main thread).
    static int pendingTokenWrites();

private:
    static void save(bool tokenChanged);
};
