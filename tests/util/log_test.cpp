/*
 * Checks the logger, its launch option and the text renderings used in log lines. The log tests
 * point the process's standard output at a temporary file, set the category mask, write, and
 * compare what arrived; the rendering tests build small QObject classes and compare the text made
 * from their properties. The mask is state of the whole process, so the tests that change it set
 * it back to 0. The classes with Q_OBJECT are defined in this source file, which is why their moc
 * output is included at its end.
 */
#include "util/DicToStr.h"
#include "util/VXLog.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QRegularExpression>

#include <cstdio>
#include <unistd.h>

namespace {

// Captures what the logger writes to standard output.
class StdoutCapture
{
public:
    StdoutCapture()
    {
        // Text that stdio still holds would otherwise be flushed into the capture file later.
        std::fflush(stdout);
        // A second descriptor for the real output, since dup2 below closes the old descriptor 1. A
        // value of 0 or more also marks the redirection as active.
        m_saved = dup(STDOUT_FILENO);
        m_file = std::tmpfile();
        dup2(fileno(m_file), STDOUT_FILENO);
    }
    // Puts standard output back when a test ends without calling text(); after text() it does
    // nothing.
    ~StdoutCapture() { restore(); }
    QString text()
    {
        // Comes before the read, because the flush in restore() moves the last buffered lines into
        // the file.
        restore();
        // The redirected descriptor shares its offset with the file, so the position stands after
        // the last byte written.
        std::rewind(m_file);
        QByteArray bytes;
        char buf[4096];
        size_t n;
        // The bytes are collected first and decoded once, so a UTF-8 character split between two
        // chunks of 4096 bytes stays whole.
        while ((n = std::fread(buf, 1, sizeof buf, m_file)) > 0)
            bytes.append(buf, static_cast<qsizetype>(n));
        return QString::fromUtf8(bytes);
    }

private:
    void restore()
    {
        // Makes a second call harmless: text() and the destructor both come here.
        if (m_saved < 0)
            return;
        // Must happen while descriptor 1 still leads to the file; after the dup2 the captured tail
        // would go to the real output.
        std::fflush(stdout);
        dup2(m_saved, STDOUT_FILENO);
        close(m_saved);
        m_saved = -1;
    }
    int m_saved = -1;
    FILE *m_file = nullptr;
};

class Log : public ::testing::Test
{
protected:
    void TearDown() override { VXLogSetMask(0); }
};

// Of the six calls only two may print: the MatchCode line under mask 64 and the line of category 3
// under mask 3. A null format adds no line.
TEST_F(Log, MaskFiltersAndLabelsByExactCategory)
{
    StdoutCapture capture;
    VXLogSetMask(0);
    VXLog(VXLogDebug, "hidden");
    VXLog(VXLogMatchCode, "hidden too");
    VXLogSetMask(64);
    VXLog(VXLogDebug, "still hidden");
    VXLog(VXLogMatchCode, "startMatchCode ret %d", 0);
    // Category 3 passes through its two bits, but the label belongs to an exact value and 3 has
    // none, so the brackets stay empty.
    VXLogSetMask(3);
    VXLog(3, "both bits");
    VXLog(VXLogHIDInfo, nullptr);
    const QString out = capture.text();
    const QStringList lines = out.split('\n');
    // Two lines, each ending in a line feed, split into three parts with an empty last one. An
    // ASSERT, because the checks below index the list.
    ASSERT_EQ(lines.size(), 3) << out.toStdString();
    EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d \\[MatchCode\\] startMatchCode ret 0$").match(lines[0]).hasMatch()) << lines[0].toStdString();
    EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d \\[\\] both bits$").match(lines[1]).hasMatch()) << lines[1].toStdString();
    EXPECT_EQ(lines[2], "");
}

// The logger adds a line feed of its own, so a format that already ends in one gives two in a row.
TEST_F(Log, FormatEndingInLineFeedLeavesAnEmptyLine)
{
    StdoutCapture capture;
    VXLogSetMask(64);
    VXLog(VXLogMatchCode, "进入对码 getReport %d %d\n", 1, 2);
    const QString out = capture.text();
    EXPECT_TRUE(out.endsWith(" [MatchCode] 进入对码 getReport 1 2\n\n")) << out.toStdString();
}

// Conversions take the arguments in order, and %% takes none: in "100%% %@" the one argument, a
// dictionary, goes to %@.
TEST(LogFormat, Conversions)
{
    EXPECT_EQ(VXLogFormat("pressed : %d mouseType : %u", {1, 5u}), "pressed : 1 mouseType : 5");
    EXPECT_EQ(VXLogFormat("flags : %llu keyCode : %lu", {1048576ull, 33ul}), "flags : 1048576 keyCode : 33");
    EXPECT_EQ(VXLogFormat("libusb_get_device_list %zd", {static_cast<long>(-3)}), "libusb_get_device_list -3");
    EXPECT_EQ(VXLogFormat("App:%@ BundleID:%@", {QString("Files"), QString("org.gnome.Nautilus")}), "App:Files BundleID:org.gnome.Nautilus");
    EXPECT_EQ(VXLogFormat("Cannot Claim Interface  %d %s", {-6, "LIBUSB_ERROR_BUSY"}), "Cannot Claim Interface  -6 LIBUSB_ERROR_BUSY");
    EXPECT_EQ(VXLogFormat("100%% %@", {QVariantMap{{"a", 1}}}), "100% {\n\ta = 1\n}");
    // A conversion with no argument left prints (null) instead of reading past the list.
    EXPECT_EQ(VXLogFormat("missing %@", {}), "missing (null)");
}

// Labels are joined bit by bit: MatchCode is 64 and Store 8, which makes 72. Hexadecimal is read
// too (0x41 is 65), and "all" sets the ten lowest bits, 1023.
TEST(LogConfigure, LaunchOptionAndNames)
{
    quint64 mask = 0;
    EXPECT_TRUE(VXLogParseMask("MatchCode,Store", &mask));
    EXPECT_EQ(mask, 72u);
    EXPECT_TRUE(VXLogParseMask("0x41", &mask));
    EXPECT_EQ(mask, 65u);
    EXPECT_TRUE(VXLogParseMask("all", &mask));
    EXPECT_EQ(mask, 1023u);
    EXPECT_FALSE(VXLogParseMask("Nonsense", &mask));
    EXPECT_FALSE(VXLogParseMask("", &mask));

    QString error;
    EXPECT_TRUE(VXLogConfigure({"vexlo", "--log", "HID_Info"}, &error));
    EXPECT_EQ(VXLogMask(), 2u);
    EXPECT_TRUE(VXLogConfigure({"vexlo", "--log=256"}, &error));
    EXPECT_EQ(VXLogMask(), 256u);
    // A refused value fills the error and leaves the mask at 256 from the call before.
    EXPECT_FALSE(VXLogConfigure({"vexlo", "--log", "bogus"}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(VXLogMask(), 256u);
    VXLogSetMask(0);
}

// Dictionary entries are indented by a tab and list items are not; in both, a comma follows each
// element but the last.
TEST(Renderings, DictionariesAndLists)
{
    EXPECT_EQ(DicToStr::descriptionWithDic({}), "{\n}");
    EXPECT_EQ(DicToStr::descriptionWithList({}), "[\n]");
    EXPECT_EQ(DicToStr::descriptionWithDic({{"a", 1}, {"b", 2}}), "{\n\ta = 1,\n\tb = 2\n}");
    EXPECT_EQ(DicToStr::descriptionWithList({"x", 3}), "[\nx,\n3\n]");
    // Only the very last comma goes, even when a value holds commas itself.
    EXPECT_EQ(DicToStr::descriptionWithDic({{"k", "1,2"}}), "{\n\tk = 1,2\n}");
}

class SampleModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString btnName MEMBER btnName)
    Q_PROPERTY(qint64 height MEMBER height)
    Q_PROPERTY(QString password MEMBER password)
public:
    QString btnName;
    qint64 height = 42;
    QString password;
};

// Fields are shown with a leading underscore. A null string is nil even for the password, so the
// mask appears only once there is something to hide.
TEST(Renderings, FieldDumpShowsOwnFieldsNilAndMasksSecrets)
{
    SampleModel model;
    EXPECT_EQ(DicToStr::fieldDump(&model), "{\n\t_btnName = nil,\n\t_height = 42,\n\t_password = nil\n}");
    model.btnName = "OK";
    model.password = "hunter2";
    const QString dump = DicToStr::fieldDump(&model);
    EXPECT_TRUE(dump.contains("_btnName = OK"));
    EXPECT_FALSE(dump.contains("hunter2"));
    EXPECT_TRUE(dump.contains("_password = " + DicToStr::secretMask()));
    // objectName is a property of QObject itself; the dump keeps to those the class declares.
    EXPECT_FALSE(dump.contains("objectName"));
}

// A field named like any other that holds a secret by its role.
class RoleSecretModel : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("secretFields", "value,code")
    Q_PROPERTY(QString value MEMBER value)
    Q_PROPERTY(QString label MEMBER label)
public:
    QString value = "typed-secret";
    QString label = "Code";
};

// Offers two texts for one object, so the output tells whether description() or the field dump was
// used.
class OwnDescriptionModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString label MEMBER label)
public:
    // Q_INVOKABLE enters the method in the meta-object, where it can be found through a plain
    // QObject pointer.
    Q_INVOKABLE QString description() const { return QStringLiteral("<own rendering>"); }
    QString label = "field-dump";
};

TEST(Renderings, RoleSecretsAreMaskedAndObjectsUseTheirOwnDescriptionAtAnyDepth)
{
    RoleSecretModel secret;
    // label comes before value although it is declared after it, so the dump does not follow the
    // order of declaration.
    EXPECT_EQ(DicToStr::fieldDump(&secret), "{\n\t_label = Code,\n\t_value = " + DicToStr::secretMask() + "\n}");

    OwnDescriptionModel own;
    const QVariant ownValue = QVariant::fromValue(static_cast<QObject *>(&own));
    const QVariant secretValue = QVariant::fromValue(&secret);
    // The same object on its own, in a list, in a dictionary, and three containers deep.
    const QString renderings[] = {
        DicToStr::describe(ownValue),
        DicToStr::descriptionWithList({ownValue}),
        DicToStr::descriptionWithDic({{"m", ownValue}}),
        DicToStr::descriptionWithDic({{"l", QVariantList{QVariantMap{{"m", ownValue}}}}}),
    };
    for (const QString &text : renderings) {
        EXPECT_TRUE(text.contains("<own rendering>")) << text.toStdString();
        EXPECT_FALSE(text.contains("field-dump")) << text.toStdString();
    }
    const QString nested = DicToStr::descriptionWithList({QVariantMap{{"m", secretValue}}});
    EXPECT_FALSE(nested.contains("typed-secret")) << nested.toStdString();
    EXPECT_TRUE(nested.contains("_label = Code")) << nested.toStdString();
}

} // namespace

#include "log_test.moc"
