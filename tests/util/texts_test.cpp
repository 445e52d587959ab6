/*
 * Checks the texts users read: the choice of language, the numbered table of wordings and the
 * names of actions and functions, along with e-mail validation, URL decoding and text measuring.
 * Many tests walk a table of cases in a loop and name the failing one. The language comes from the
 * AppleLanguages setting and is cached for the process. A test that needs a certain language
 * therefore writes the setting and resets the cache, and at its end removes the setting and resets
 * again, or its language would carry over into later tests.
 */
#include "model/VXActionKeys.h"
#include "util/VXStringExt.h"
#include "util/VXTexts.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QSettings>

namespace {

struct LanguageCase {
    QStringList preferred;
    const char *code;
};

// Only the first entry counts, so en-US before zh-Hans-CN gives "en". Chinese is "cn" when script
// or region means simplified characters (zh-Hans, zh-SG); zh-Hant-TW and zh-HK fall to "en", as do
// other languages, an empty list and an empty name.
TEST(Language, FirstPreferredLanguageDecides)
{
    const LanguageCase cases[] = {
        {{"zh-Hans-CN", "en-US"}, "cn"}, {{"zh-SG"}, "cn"}, {{"zh-Hans"}, "cn"},
        {{"zh-Hant-TW"}, "en"},          {{"zh-HK"}, "en"}, {{"en-US", "zh-Hans-CN"}, "en"},
        {{"de-DE"}, "en"},               {{}, "en"},        {{""}, "en"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(VXLanguageCodeForPreferredLanguages(c.preferred), QString::fromLatin1(c.code)) << c.preferred.join(',').toStdString();
}

TEST(Language, UserDefaultIsReadOnceAndBothCachesAgree)
{
    QSettings().setValue("AppleLanguages", QStringList{"zh-Hans-CN"});
    // Without the reset the answer could still be one cached by an earlier test, and the list just
    // written would not be read.
    VXResetLanguageCacheForTesting();
    EXPECT_EQ(VXCurrentLanguage(), "cn");
    EXPECT_FALSE(VXIsEnglish());
    EXPECT_EQ(VXText::showDesktop(), "显示桌面");
    // Decided once per process: a later change of the list does not count.
    QSettings().setValue("AppleLanguages", QStringList{"en-US"});
    // Both functions are asked again, since a cache that followed the new list would make them
    // disagree.
    EXPECT_EQ(VXCurrentLanguage(), "cn");
    EXPECT_FALSE(VXIsEnglish());
    // Removed before the reset, so the next reader decides from a setting without this test's
    // list.
    QSettings().remove("AppleLanguages");
    VXResetLanguageCacheForTesting();
}

// Wordings are compared to the last character: entry 15 ends in a space, entry 23 has two spaces
// in the middle, and entry 6 ends in U+FF0D instead of a hyphen. Entries 75 and 142 share their
// English text but differ in Chinese, so they cannot be merged.
TEST(Texts, WordingsThatAreEasyToGetWrong)
{
    struct Case {
        int entry;
        const char *en;
        const char *cn;
    };
    const Case cases[] = {
        {6, "Volume\uFF0D", "调低音量"},
        {15, "Click ", "单击"},
        {23, "Increase the backlight  brightness of keyboard", "调高按键亮度"},
        {35, "No device is recognized.", "未 检 测 到 设 备"},
        {44, "side(forward) ", "将侧键(上)设置为"},
        {71, "Click the Pair button", "点击\"配对\"按钮"},
        {75, "Pairing completed.", "鼠标配对成功"},
        {87, "You will be sent an e-mail containing a verification code for account safety. ", "为了保护账号安全，我们将发送一条验证码至邮箱"},
        {89, "Verification code ", "验证码"},
        {101, "The mail server might mark the verification email as spam. Check the Trash in your email.",
         "验证邮件被接收的邮箱服务器判断为垃圾邮件，自动转 入到垃圾箱中，可以在垃圾箱中查看是否有验证邮件"},
        {116, "Enter new passward again", "再次输入新密码"},
        {134, "The passwords should be the same.", "两次密码输入不一致"},
        {137, "Wrong verification code ", "验证码错误"},
        {142, "Pairing completed.", "配对完成"},
        {147, "An updated version is available. Please click and download.", "发现新版本，点击下载"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(VXText::entry(c.entry, "en"), QString::fromUtf8(c.en)) << c.entry;
        EXPECT_EQ(VXText::entry(c.entry, "cn"), QString::fromUtf8(c.cn)) << c.entry;
    }
    // Numbers without an entry give a null string; isNull() would be false for a text that is
    // merely empty.
    EXPECT_TRUE(VXText::entry(0, "en").isNull());
    EXPECT_TRUE(VXText::entry(148, "en").isNull());
}

// The whole text has to match: a space at either end or a second address after a line feed is
// refused. The domain needs a dot with something on both sides, and two dots in a row are refused
// before and after the at sign.
TEST(Email, Validation)
{
    struct Case {
        const char *address;
        bool valid;
    };
    const Case cases[] = {
        {"user@example.com", true},
        {"first.last-x+tag@mail-srv.example.co", true},
        {"a@b.c", true},
        {"ü_name@exämple.de", true}, // Unicode word characters, two-byte UTF-8 forms
        {"user@localhost", false},
        {"user@example..com", false},
        {"user..x@example.com", false},
        {"@example.com", false},
        {"user@.com", false},
        {"user@example.com ", false},
        {" user@example.com", false},
        {"用户@example.com", false},
        {"user@example。com", false},
        {"ｕser@example.com", false}, // full-width letter: three bytes
        {"", false},
        {"user@example.com\nother@example.com", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(VXStringExt::isValidateEmail(QString::fromUtf8(c.address)), c.valid) << c.address;
}

// Word characters are those of ICU's \w: combining marks count, numbers other than decimal
// digits do not. Each pair of lines shows one side of a difference and its counterpart.
TEST(Email, WordCharactersAsICUCountsThem)
{
    struct Case {
        const char *address;
        bool valid;
    };
    // Characters beyond U+FFFF, such as U+1D7CF, take two UTF-16 units in a QString, so a check of
    // single units would judge these cases wrongly.
    const Case cases[] = {
        {"e\u0301mile@example.com", true},       // combining acute accent (mark)
        {"user@exa\u0308mple.com", true},        // combining diaeresis in the domain
        {"\u0430\u0488@example.com", true},     // enclosing mark
        {"a\U0001D165@example.com", true},       // spacing mark outside the basic plane
        {"\u0301@example.com", true},            // a mark alone is a word character too
        {"x\u00B2@example.com", false},          // superscript two (a number, not a digit)
        {"user@example.c\u00B3", false},         // superscript three in the top-level domain
        {"\u00BD@example.com", false},           // vulgar fraction one half
        {"\U00010107@example.com", false},       // Aegean number one
        {"\u0663@example.com", true},            // Arabic-Indic digit three (a decimal digit)
        {"\U0001D7CF@example.com", true},        // mathematical bold digit one
        {"\U0001F130@example.com", true},        // squared Latin letter A: alphabetic, not a letter
        {"\u00AA\u02B0\u00B5@example.com", true}, // other letter, modifier letter, lower-case letter
        {"a_b@example.com", true},               // connector punctuation
        {"a\u00B7b@example.com", false},         // middle dot: punctuation
    };
    for (const auto &c : cases)
        EXPECT_EQ(VXStringExt::isValidateEmail(QString::fromUtf8(c.address)), c.valid) << c.address;
}

// Escapes become bytes first, and the bytes must then be valid UTF-8: E4 B8 AD is U+4E2D, while E4
// B8 alone or a lone FF gives no value. An escape without two hexadecimal digits, as in "100%" or
// "%zz", gives none either.
TEST(UrlDecoding, DecodesUtf8AndRejectsBrokenEscapes)
{
    EXPECT_EQ(VXStringExt::urlDecodedString("%E4%B8%AD").value(), QString(QChar(0x4E2D)));
    EXPECT_EQ(VXStringExt::urlDecodedString("/home/me/My%20Files/a%2Bb").value(), "/home/me/My Files/a+b");
    EXPECT_EQ(VXStringExt::urlDecodedString("plain").value(), "plain");
    EXPECT_FALSE(VXStringExt::urlDecodedString("%E4%B8").has_value());
    EXPECT_FALSE(VXStringExt::urlDecodedString("%FF").has_value());
    EXPECT_FALSE(VXStringExt::urlDecodedString("100%").has_value());
    EXPECT_FALSE(VXStringExt::urlDecodedString("%zz").has_value());
}

// Only bounds are compared, because exact sizes depend on the font installed.
TEST(Measuring, WrapsToWidthAndStaysOnOneLine)
{
    QFont font;
    // A size in pixels does not change with the resolution of the screen, as one in points would.
    font.setPixelSize(14);
    const QString text = "one two three four five six seven eight nine ten";
    const QSizeF wrapped = VXStringExt::sizeWithMaxW(text, 60, font);
    const QSizeF line = VXStringExt::sizeWithMaxH(text, 100, font);
    EXPECT_LE(wrapped.width(), 60);
    // More than twice the height of the single line means that the text really was broken into
    // several lines.
    EXPECT_GT(wrapped.height(), line.height() * 2);
    EXPECT_GT(line.width(), 60);
    // The limit of 5 is lower than a line of this font, so the height returned has to be cut down
    // to it.
    EXPECT_LE(VXStringExt::sizeWithMaxH(text, 5, font).height(), 5);
}

// Pins the language to English, so the names below do not depend on the machine or on the test
// that ran before.
class Vocabulary : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QSettings().setValue("AppleLanguages", QStringList{"en-US"});
        VXResetLanguageCacheForTesting();
    }
    void TearDown() override
    {
        QSettings().remove("AppleLanguages");
        VXResetLanguageCacheForTesting();
    }
};

TEST_F(Vocabulary, Lookups)
{
    EXPECT_EQ(VXActionDisplayName("MouseChick"), "Click ");
    // A function's name depends on the pair: under MouseChick the function key decides, while
    // SoundDown gives its own text and ignores the key.
    EXPECT_EQ(VXControlFunctionName("MouseChick", "kMouseChickLeftDoubleKey"), "Double-click the left button");
    EXPECT_EQ(VXControlFunctionName("SoundDown", "kMouseChickLeftKey"), "Volume\uFF0D");
    // Functions named after macOS features are shown by what they do on a Linux desktop.
    EXPECT_EQ(VXActionDisplayName("Mission Control"), "Windows overview");
    EXPECT_EQ(VXActionDisplayName("Launchpad"), "Applications overview");
    EXPECT_EQ(VXActionDisplayName("Back"), "File manager back");
    // The former name keeps the macOS wording in the language asked for. Where nothing was
    // renamed, as with SoundUp, it equals the display name.
    EXPECT_EQ(VXActionFormerName("Back", "en"), "Finder back");
    EXPECT_EQ(VXActionFormerName("Launchpad", "cn"), "Launchpad");
    EXPECT_EQ(VXActionFormerName("SoundUp", "en"), VXActionDisplayName("SoundUp", "en"));
    // Keys of functions are not actions, so they have no display name, just like empty and unknown
    // names.
    for (const char *none : {"kMouseChickLeftKey", "kScreenCaptureFullKey", "", "unknown"})
        EXPECT_TRUE(VXActionDisplayName(none).isNull()) << none;
    // Numbers without a name give a null string, the two ends of the 16-bit range included.
    for (quint16 usage : {1, 48, 49, 6, 0, 65535})
        EXPECT_TRUE(VXMouseTypeName(usage).isNull()) << usage;
    EXPECT_EQ(VXMouseTypeName(2), "VXMouseTypeRight");
    EXPECT_EQ(VXMouseTypeName(568), "VXMouseTypeSideScrollWheel");
    EXPECT_EQ(VXSystemKeyCode("IlluminationToggle"), 23);
    // SoundUp and OpenURL both give 0, so that result alone does not identify an action.
    EXPECT_EQ(VXSystemKeyCode("SoundUp"), 0);
    EXPECT_EQ(VXSystemKeyCode("iTunesPlay"), 16);
    EXPECT_EQ(VXSystemKeyCode("OpenURL"), 0);
}

// Stands outside the fixture because that one pins English; it therefore does the same setup and
// cleanup by hand.
TEST(VocabularyChinese, TextsFollowTheLanguage)
{
    QSettings().setValue("AppleLanguages", QStringList{"zh-Hans-CN"});
    VXResetLanguageCacheForTesting();
    EXPECT_EQ(VXActionDisplayName("MouseChick"), "单击");
    EXPECT_EQ(VXControlFunctionName("MouseChick", "kMouseChickLeftDoubleKey"), "双击左键");
    EXPECT_EQ(VXActionDisplayName("Mission Control"), "窗口概览");
    EXPECT_EQ(VXActionDisplayName("Forward"), "文件管理器前进");
    EXPECT_EQ(VXActionDisplayName("kActionNextSpaceKey"), "桌面(右)");
    // The name of the screenshot type stays English under the Chinese setting.
    EXPECT_EQ(VXScreenShotDisplayName("kScreenCaptureWindowKey"), "Window");
    QSettings().remove("AppleLanguages");
    VXResetLanguageCacheForTesting();
}

} // namespace
