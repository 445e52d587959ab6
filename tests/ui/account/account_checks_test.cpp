// The local checks of the account forms: which error each set of entries gets, in which
// order the rules apply, and the wording in both languages.
#include "ui/account/VXAccountChecks.h"
#include "util/VXTexts.h"

#include <gtest/gtest.h>

#include <QSettings>

namespace {

void useLanguage(const char *preferred)
{
    QSettings().setValue(QStringLiteral("AppleLanguages"), QStringList{QString::fromLatin1(preferred)});
    VXResetLanguageCacheForTesting();
}

struct SignUpCase {
    const char *what;
    QString nickname, email, password, rePassword;
    QString english, chinese;
};

TEST(AccountChecks, SignUpReportsTheFirstFaultInFormOrder)
{
    const QString ok = QStringLiteral("ann@example.com");
    const QList<SignUpCase> cases = {
        {"all empty", "", "", "", "", "Username should not be blank.", "昵称不能为空"},
        {"only the confirmation", "", "", "", "pw", "Username should not be blank.", "昵称不能为空"},
        {"no e-mail", "ann", "", "pw", "pw", "E-mail should not be blank.", "邮箱不能为空"},
        {"no password", "ann", ok, "", "pw", "Password should not be blank.", "密码不能为空"},
        {"no confirmation", "ann", ok, "pw", "", "Confirm password should not be blank.", "再次输入密码不能为空"},
        {"mismatch before a bad address", "ann", "not-an-address", "pw1", "pw2", "The passwords should be the same.",
         "密码不一致"},
        {"passwords compared exactly", "ann", ok, "pw ", "pw", "The passwords should be the same.", "密码不一致"},
        {"bad address", "ann", "not-an-address", "pw", "pw", "Enter the correct email address", "请填写正确的邮箱地址"},
        {"Chinese letter in the address", "ann", QString::fromUtf8("安@example.com"), "pw", "pw",
         "Enter the correct email address", "请填写正确的邮箱地址"},
        {"blanks are entries", " ", ok, " ", " ", "", ""},
        {"acceptable", "ann", ok, "pw", "pw", "", ""},
    };
    for (const char *language : {"en-US", "zh-Hans-CN"}) {
        useLanguage(language);
        const bool english = QString::fromLatin1(language).startsWith("en");
        for (const SignUpCase &c : cases) {
            const QString expected = english ? c.english : c.chinese;
            if (!english && !expected.isEmpty()) {
                EXPECT_NE(expected, c.english);
            }
            EXPECT_EQ(VXAccountChecks::signUp(c.nickname, c.email, c.password, c.rePassword), expected)
                << c.what << " (" << language << ")";
        }
    }
}

TEST(AccountChecks, EachOtherFormHasItsOwnRulesInOrder)
{
    useLanguage("en-US");
    const QString ok = QStringLiteral("ann@example.com");
    const QString noEmail = "E-mail should not be blank.";
    const QString noPassword = "Password should not be blank.";
    const QString noConfirmation = "Confirm password should not be blank.";
    const QString badEmail = "Enter the correct email address";
    const QString mismatch = "The passwords should be the same.";

    // Sign-in: the e-mail is looked at first, its form last.
    EXPECT_EQ(VXAccountChecks::signIn("", ""), noEmail);
    EXPECT_EQ(VXAccountChecks::signIn("", "pw"), noEmail);
    EXPECT_EQ(VXAccountChecks::signIn("nonsense", ""), noPassword);
    EXPECT_EQ(VXAccountChecks::signIn("nonsense", "pw"), badEmail);
    EXPECT_EQ(VXAccountChecks::signIn(QString::fromUtf8("ann@例子.com"), "pw"), badEmail);
    EXPECT_EQ(VXAccountChecks::signIn(ok, "pw"), "");

    EXPECT_EQ(VXAccountChecks::recoveryEmail(""), noEmail);
    EXPECT_EQ(VXAccountChecks::recoveryEmail("ann@"), badEmail);
    EXPECT_EQ(VXAccountChecks::recoveryEmail(ok), "");

    // Emptiness is the only rule for the code: blanks go to the service.
    EXPECT_EQ(VXAccountChecks::verificationCode(""), "Verification code should not be blank.");
    EXPECT_EQ(VXAccountChecks::verificationCode("   "), "");

    EXPECT_EQ(VXAccountChecks::newPassword("", ""), noPassword);
    EXPECT_EQ(VXAccountChecks::newPassword("", "pw"), noPassword);
    EXPECT_EQ(VXAccountChecks::newPassword("pw", ""), noConfirmation);
    EXPECT_EQ(VXAccountChecks::newPassword("pw", "PW"), mismatch);
    EXPECT_EQ(VXAccountChecks::newPassword("x", "x"), "");

    EXPECT_EQ(VXAccountChecks::changedPassword("new", "new2"), mismatch);
    EXPECT_EQ(VXAccountChecks::changedPassword("new", "new"), "");
}

} // namespace
