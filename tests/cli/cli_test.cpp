// vexlo-ctl as a black box: the mapping commands, the scheme exchange and the usage errors.
#include "cli/CliRunner.h"
#include "support/HostileSchemeDocuments.h"
#include "support/QtPrinters.h"

#include "model/VXActionKeys.h"
#include "store/VXMouseKeyWriter.h"
#include "store/VXMouseStoreMgr.h"
#include "store/VXStore.h"
#include "store/db/VXObjectStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::HasSubstr;
using vxtest::CliHome;
using vxtest::CliResult;

namespace {

// The control object of a `show --json` document.
QJsonObject control(const CliResult &shown, const QString &keyName)
{
    // Text that is not JSON gives a null document and so an empty array. at(0) is then undefined
    // and toObject() empty, so a failed show falls through to the empty result instead of
    // crashing. Only the first record is searched.
    const QJsonArray records = QJsonDocument::fromJson(shown.out.toUtf8()).array();
    for (const QJsonValue &k : records.at(0).toObject().value("keys").toArray())
        if (k.toObject().value("keyName").toString() == keyName)
            return k.toObject();
    // Looking up a member of this empty object gives an undefined value, which equals no expected
    // string or object, so the caller's comparison fails and names the member.
    return {};
}

// A scheme document with every text member of a control present: an import reads a missing
// member as "" (the download's rule), which means the same as the missing one.
QJsonArray filledIn(const QString &document)
{
    // Both sides of a comparison go through here, because JSON equality tells a missing member
    // from an empty one. An export without scrollWheelUpActionKey and its import holding "" for it
    // would otherwise differ.
    QJsonArray records = QJsonDocument::fromJson(document.toUtf8()).array();
    for (qsizetype r = 0; r < records.size(); ++r) {
        QJsonObject record = records.at(r).toObject();
        QJsonArray keys = record.value("keys").toArray();
        for (qsizetype k = 0; k < keys.size(); ++k) {
            QJsonObject c = keys.at(k).toObject();
            // Only missing members are inserted. One that is present keeps its value, so a real
            // difference in a wheel direction still shows up in the comparison.
            for (const char *member : {"scrollWheelUpActionKey", "scrollWheelDownActionKey"})
                if (!c.contains(member))
                    c.insert(member, "");
            // at() and value() hand out copies, so the edited control must go back into its array,
            // that array into the record and the record into the document. Leave out one of these
            // steps and the filled-in members are lost.
            keys.replace(k, c);
        }
        record.insert("keys", keys);
        records.replace(r, record);
    }
    return records;
}

// The line of one control in `show`.
QString line(const CliResult &shown, const QString &controlName)
{
    // Trimming removes the indentation, and the space after the name ends the match. "wheel" thus
    // finds neither "side-wheel", which starts differently, nor a longer name that begins with
    // "wheel". The first matching line wins.
    for (const QString &l : shown.out.split('\n'))
        if (l.trimmed().startsWith(controlName + ' '))
            return l;
    // An empty line contains none of the texts the tests look for, so a control missing from the
    // output fails the check.
    return {};
}

// One row of the round trip: what is typed, and what must then appear in the readable output and
// in the JSON. control and keyName name the same control in these two outputs, so they have to
// agree.
struct SetCase {
    const char *name;
    QStringList arguments; // after "set"
    const char *control;   // its name in show
    const char *keyName;
    // May contain $HOME, which the test replaces with the path of the temporary home. That path is
    // not known until the test runs.
    QString shown;         // part of the control's line
    // Only the members listed here are compared, so a row can leave out those it does not care
    // about. A nested object such as screenShot must match as a whole, and $HOME is not replaced
    // inside it.
    QJsonObject stored;    // members of its control object
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SetCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const SetCase &c, std::ostream *os)
{
    *os << c.name;
}

class CliSetTest : public testing::TestWithParam<SetCase>
{
};

// Sets one function in a fresh home, then reads it back twice, as text and as JSON. Each run is a
// process of its own, so what is compared has been through the stored data and not just through
// memory.
TEST_P(CliSetTest, SetThenShowRoundTrips)
{
    const SetCase &c = GetParam();
    CliHome home;
    // The OpenFile and Folder rows need a real file and a real folder. They name them relative to
    // the home and expect an absolute path back: files/notes.txt becomes $HOME/files/notes.txt.
    QDir(home.path()).mkpath("files/Docs");
    // Opening for writing creates the file, and the temporary QFile closes it at the end of the
    // statement. Its content does not matter, so it stays empty.
    QFile(home.path("files/notes.txt")).open(QIODevice::WriteOnly);
    const CliResult set = home.run(QStringList{"set"} + c.arguments);
    // Stops here on failure, since the checks below would only report the follow-up errors of a
    // mapping that was never stored.
    ASSERT_EQ(set.status, 0) << testing::PrintToString(set);

    const CliResult shown = home.run({"show"});
    ASSERT_EQ(shown.status, 0) << testing::PrintToString(shown);
    QString expected = c.shown;
    expected.replace("$HOME", home.path());
    EXPECT_THAT(line(shown, c.control).toStdString(), HasSubstr(expected.toStdString())) << shown.out.toStdString();

    const QJsonObject stored = control(home.run({"show", "--json"}), c.keyName);
    // Walks the expected members and not the stored ones, so extra members in the control object
    // do not fail the row.
    for (auto it = c.stored.begin(); it != c.stored.end(); ++it) {
        QJsonValue value = it.value();
        // Numbers and objects must be left alone: toString() would turn them into an empty string
        // and the comparison would lose its meaning.
        if (value.isString())
            value = value.toString().replace("$HOME", home.path());
        EXPECT_EQ(stored.value(it.key()), value) << it.key().toStdString();
    }
}

// The flags add up to 0xA40000. CONTROL+RIGHT names a single modifier, yet three bits are stored,
// so a row that listed only 0x40000 would fail.
const QJsonObject kArrowFlags{{"keyCode", 124}, {"flags", 0x40000 | 0x200000 | 0x800000}};

// The row name becomes part of the test name, so it must be unique and made of letters, digits and
// underscores. The rows also pin down defaults and output order: "area" alone is stored with
// kScreenCaptureSaveFileKey as its saveMode, and ctrl+shift+t is shown as SHIFT+CONTROL+T.
INSTANTIATE_TEST_SUITE_P(
    EveryFunctionKind, CliSetTest,
    testing::Values(
        SetCase{"Plain", {"middle", "showDesktop"}, "middle", "VXMouseTypeMiddle", "Show desktop [showDesktop]",
                {{"actionKey", "showDesktop"}}},
        SetCase{"ByUsageNumberAndEnglishText", {"5", "windows overview"}, "side-up", "VXMouseTypeSideUp",
                "Windows overview [Mission Control]", {{"actionKey", "Mission Control"}}},
        SetCase{"TextWithWideMinus", {"side-down", "VOLUME-"}, "side-down", "VXMouseTypeSideDown",
                "Volume－ [SoundDown]", {{"actionKey", "SoundDown"}}},
        SetCase{"Address", {"side-up", "Open web pages", "https://example.org/a?b=1"}, "side-up",
                "VXMouseTypeSideUp", "address: https://example.org/a?b=1",
                {{"actionKey", "OpenURL"}, {"openUrlAdd", "https://example.org/a?b=1"}}},
        SetCase{"FileMadeAbsolute", {"side-down", "OpenFile", "files/notes.txt"}, "side-down", "VXMouseTypeSideDown",
                "file: $HOME/files/notes.txt", {{"actionKey", "OpenFile"}, {"openFilePath", "$HOME/files/notes.txt"}}},
        SetCase{"Folder", {"middle", "openfolder", "files/Docs"}, "middle", "VXMouseTypeMiddle",
                "folder: $HOME/files/Docs", {{"actionKey", "OpenFolder"}, {"openFolderPath", "$HOME/files/Docs"}}},
        SetCase{"Click", {"side-up", "MouseChick", "triple"}, "side-up", "VXMouseTypeSideUp",
                "Triple-click the left button [MouseChick]",
                {{"actionKey", "MouseChick"}, {"chickActionKey", "kMouseChickLeftTripleKey"}}},
        SetCase{"ScreenshotBothModes", {"side-down", "screen capture", "window,Clipboard"}, "side-down",
                "VXMouseTypeSideDown", "area: Window, save: Clipboard",
                {{"actionKey", "screencapture"},
                 {"screenShot", QJsonObject{{"shotMode", "kScreenCaptureWindowKey"},
                                            {"saveMode", "kScreenCaptureSaveShearPlateKey"}}}}},
        SetCase{"ScreenshotOneMode", {"side-down", "screencapture", "area"}, "side-down", "VXMouseTypeSideDown",
                "area: Area, save: File",
                {{"screenShot", QJsonObject{{"shotMode", "kScreenCaptureAreaKey"},
                                            {"saveMode", "kScreenCaptureSaveFileKey"}}}}},
        SetCase{"Shortcut", {"middle", "KeyBoardCombination", "ctrl+shift+t"}, "middle", "VXMouseTypeMiddle",
                "shortcut: SHIFT+CONTROL+T",
                {{"actionKey", "KeyBoardCombination"}, {"combination", QJsonObject{{"keyCode", 17}, {"flags", 0x60000}}}}},
        // The text `show` prints reads back to the same stored key, implicit flags included.
        SetCase{"ShortcutAsShown", {"middle", "key combinations", "CONTROL+RIGHT"}, "middle", "VXMouseTypeMiddle",
                "shortcut: CONTROL+RIGHT", {{"combination", kArrowFlags}}},
        SetCase{"ShortcutByQtName", {"middle", "KeyBoardCombination", "super+PgUp"}, "middle", "VXMouseTypeMiddle",
                "shortcut: SUPER+FN+PAGEUP",
                {{"combination", QJsonObject{{"keyCode", 116}, {"flags", 0x100000 | 0x800000}}}}},
        // The Mac names of earlier versions still read as the same keys and functions.
        SetCase{"ShortcutByMacNames", {"middle", "KeyBoardCombination", "command+option+a"}, "middle",
                "VXMouseTypeMiddle", "shortcut: ALT+SUPER+A",
                {{"combination", QJsonObject{{"keyCode", 0}, {"flags", 0x100000 | 0x80000}}}}},
        SetCase{"FunctionByFormerName", {"side-up", "Finder back"}, "side-up", "VXMouseTypeSideUp",
                "File manager back [Back]", {{"actionKey", "Back"}}},
        SetCase{"Wheel", {"wheel", "Volume control"}, "wheel", "VXMouseTypeMiddleScrollWheel",
                "up: Volume+ [SoundUp], down: Volume－ [SoundDown]",
                {{"actionKey", "kActionSoundKey"}, {"scrollWheelUpActionKey", "SoundUp"},
                 {"scrollWheelDownActionKey", "SoundDown"}}},
        SetCase{"WheelWithoutDirections", {"side-wheel", "kactionappnavkey"}, "side-wheel",
                "VXMouseTypeSideScrollWheel", "Navigate between apps [kActionAppNavKey]",
                {{"scrollWheelUpActionKey", "kActionNoneKey"}, {"scrollWheelDownActionKey", "kActionNoneKey"}}}),
    [](const testing::TestParamInfo<SetCase> &info) { return std::string(info.param.name); });

TEST(CliTest, ShowsTextsInTheSessionsLanguage)
{
    CliHome home;
    {
        // The inner block matters: QSettings may hold back its write until it is destroyed, and
        // the file has to be complete before the first command starts and reads it.
        QSettings settings(home.path("config/Vexlo/vexlo.conf"), QSettings::IniFormat);
        settings.setValue("AppleLanguages", QStringList{"zh-Hans-CN"});
    }
    // The function is given by its English text although the session is Chinese, so this also
    // checks that English input is accepted in another language.
    ASSERT_EQ(home.run({"set", "middle", "Show desktop"}).status, 0);
    const CliResult shown = home.run({"show"});
    // Only the text is translated. The key in brackets is the stored one and stays the same in
    // every language.
    EXPECT_THAT(line(shown, "middle").toStdString(), HasSubstr("显示桌面 [showDesktop]"));
}

// One wrong command line with two texts expected on the error stream: the reason and the start of
// the usage that goes with it.
struct UsageCase {
    const char *name;
    QStringList arguments;
    const char *problem;
    const char *usage; // the usage printed
};

// Needed beside the SetCase overload, because GoogleTest picks the printer by the parameter type.
void PrintTo(const UsageCase &c, std::ostream *os)
{
    *os << c.name;
}

class CliUsageTest : public testing::TestWithParam<UsageCase>
{
};

// Status 2 stands for a command line that could not be understood. The rejected command runs
// between two exports, which must be identical.
TEST_P(CliUsageTest, ExitsWithTwoAndTheUsageAndChangesNothing)
{
    const UsageCase &c = GetParam();
    CliHome home;
    // Puts a mapping in place that differs from the defaults. In an untouched home, a rejected
    // command that wrongly reset everything would go unnoticed.
    ASSERT_EQ(home.run({"set", "middle", "Launchpad"}).status, 0);
    const CliResult before = home.run({"export"});

    const CliResult r = home.run(c.arguments);
    EXPECT_EQ(r.status, 2) << testing::PrintToString(r);
    EXPECT_THAT(r.err.toStdString(), HasSubstr(c.problem));
    EXPECT_THAT(r.err.toStdString(), HasSubstr(c.usage));
    // Compares the whole text, so a change to any exported record or member counts, not just one
    // to the middle button.
    EXPECT_EQ(home.run({"export"}).out, before.out);
}

// A mistake before or in the command name brings the general usage, one after it the usage of that
// command: "--verbose show" expects "commands:", "show --yaml" expects "usage: vexlo-ctl show".
// Some rows are near misses of accepted input: "full,area" fails where "window,Clipboard" passes,
// and control 2 fails where 5 means side-up.
INSTANTIATE_TEST_SUITE_P(
    Table, CliUsageTest,
    testing::Values(
        UsageCase{"NoCommand", {}, "no command", "usage: vexlo-ctl [--log SPEC]"},
        UsageCase{"UnknownCommand", {"frobnicate"}, "unknown command frobnicate", "commands:"},
        UsageCase{"UnknownGlobalOption", {"--verbose", "show"}, "unknown option --verbose", "commands:"},
        UsageCase{"BadServiceAddress", {"--service-url", "ftp://x", "show"}, "not an http or https", "commands:"},
        UsageCase{"SetWithoutFunction", {"set", "middle"}, "CONTROL and FUNCTION", "usage: vexlo-ctl set"},
        UsageCase{"UnknownControl", {"set", "thumb", "showDesktop"}, "\"thumb\" is no control", "usage: vexlo-ctl set"},
        UsageCase{"RightButtonIsNoControl", {"set", "2", "showDesktop"}, "no control", "usage: vexlo-ctl set"},
        UsageCase{"UnknownFunction", {"set", "middle", "fly"}, "no function of the middle", "usage: vexlo-ctl set"},
        UsageCase{"ButtonFunctionOnAWheel", {"set", "wheel", "showDesktop"}, "no function of the wheel",
                  "usage: vexlo-ctl set"},
        UsageCase{"UnofferedKey", {"set", "middle", "SearchWindow"}, "no function", "usage: vexlo-ctl set"},
        UsageCase{"ValueForAFunctionWithout", {"set", "middle", "Launchpad", "x"}, "takes no value",
                  "usage: vexlo-ctl set"},
        UsageCase{"TooManyArguments", {"set", "middle", "OpenURL", "a", "b"}, "too many", "usage: vexlo-ctl set"},
        UsageCase{"UnknownClick", {"set", "middle", "MouseChick", "quadruple"}, "no click", "usage: vexlo-ctl set"},
        UsageCase{"ScreenshotModeTwice", {"set", "middle", "screencapture", "full,area"}, "no screenshot mode",
                  "usage: vexlo-ctl set"},
        UsageCase{"ShortcutEmptyPart", {"set", "middle", "KeyBoardCombination", "ctrl+"}, "empty part",
                  "usage: vexlo-ctl set"},
        UsageCase{"ShortcutUnknownModifier", {"set", "middle", "KeyBoardCombination", "hyper+t"}, "no modifier",
                  "usage: vexlo-ctl set"},
        UsageCase{"ShortcutModifierAlone", {"set", "middle", "KeyBoardCombination", "ctrl+shift"}, "modifier alone",
                  "usage: vexlo-ctl set"},
        UsageCase{"ShortcutUnknownKey", {"set", "middle", "KeyBoardCombination", "ctrl+nokey"}, "names no key",
                  "usage: vexlo-ctl set"},
        // Key code 0 without modifiers is stored the same way as no shortcut at all.
        UsageCase{"ShortcutKeyCodeZeroAlone", {"set", "middle", "KeyBoardCombination", "a"}, "add one, such as ctrl+a",
                  "usage: vexlo-ctl set"},
        UsageCase{"AppWithoutName", {"show", "--app"}, "--app needs a value", "usage: vexlo-ctl show"},
        UsageCase{"AppEmptyName", {"set", "middle", "Launchpad", "--app="}, "--app needs a value",
                  "usage: vexlo-ctl set"},
        UsageCase{"UnknownOption", {"show", "--yaml"}, "unknown option --yaml", "usage: vexlo-ctl show"},
        UsageCase{"ShowArgument", {"show", "middle"}, "unexpected argument", "usage: vexlo-ctl show"},
        UsageCase{"ImportWithoutFile", {"import"}, "FILE is needed", "usage: vexlo-ctl import"},
        UsageCase{"ExportTwoFiles", {"export", "a", "b"}, "too many", "usage: vexlo-ctl export"},
        UsageCase{"FunctionsOfNothing", {"functions", "ear"}, "no control", "usage: vexlo-ctl functions"},
        UsageCase{"ResetArgument", {"reset", "all"}, "unexpected argument", "usage: vexlo-ctl reset"},
        UsageCase{"DevicesOption", {"devices", "--all"}, "unknown option", "usage: vexlo-ctl devices"},
        UsageCase{"PairArgument", {"pair", "now"}, "unexpected argument", "usage: vexlo-ctl pair"},
        UsageCase{"DoctorArgument", {"doctor", "-v"}, "unknown option", "usage: vexlo-ctl doctor"}),
    [](const testing::TestParamInfo<UsageCase> &info) { return std::string(info.param.name); });

// The command line is well formed here and only the file is absent, hence status 1 and not the 2
// of a usage error.
TEST(CliTest, FailedSetOfAMissingFileExitsWithOneAndChangesNothing)
{
    CliHome home;
    const CliResult before = home.run({"export"});
    const CliResult r = home.run({"set", "middle", "OpenFile", "nowhere.txt"});
    EXPECT_EQ(r.status, 1) << testing::PrintToString(r);
    EXPECT_THAT(r.err.toStdString(), HasSubstr("nowhere.txt is no file"));
    EXPECT_EQ(home.run({"export"}).out, before.out);
}

TEST(CliTest, FunctionsListsWhatEachControlAccepts)
{
    CliHome home;
    const CliResult buttons = home.run({"functions", "side-up"});
    ASSERT_EQ(buttons.status, 0);
    // Trimming first drops the final newline, which split() would otherwise turn into an extra
    // empty line and so raise the count by one.
    const QStringList lines = buttons.out.trimmed().split('\n');
    // One line for each function a side button accepts, so this number has to change together with
    // the set of offered functions. The 5 for the wheel below works the same way.
    EXPECT_EQ(lines.size(), 19) << buttons.out.toStdString();
    EXPECT_THAT(lines.first().toStdString(), HasSubstr("kActionNoneKey"));
    EXPECT_THAT(buttons.out.toStdString(), HasSubstr("VALUE: a shortcut such as ctrl+shift+t"));
    const CliResult wheel = home.run({"functions", "side-wheel"});
    EXPECT_EQ(wheel.out.trimmed().split('\n').size(), 5) << wheel.out.toStdString();
    EXPECT_THAT(wheel.out.toStdString(), HasSubstr("Switch between desktops"));
    // Wheels have a list of their own. A button function appearing in it would contradict the
    // usage error for setting showDesktop on a wheel.
    EXPECT_THAT(wheel.out.toStdString(), testing::Not(HasSubstr("showDesktop")));
}

TEST(CliTest, AppRecordsStartAsACopyAndFallBackToAllApplications)
{
    CliHome home;
    // Has to come before the first change for Firefox: the copy is taken when that record is
    // created, and the middle button is how the test recognises it.
    ASSERT_EQ(home.run({"set", "middle", "showDesktop"}).status, 0);
    // A new application's mapping is a copy of the all-applications one; its changes stay its own.
    ASSERT_EQ(home.run({"set", "side-up", "Launchpad", "--app", "Firefox"}).status, 0);
    // Uses the joined form --app=Firefox, while the other calls pass the name as a separate
    // argument, so both spellings are covered.
    const CliResult firefox = home.run({"show", "--app=Firefox"});
    EXPECT_THAT(firefox.out.toStdString(), HasSubstr("Mapping for Firefox"));
    EXPECT_THAT(line(firefox, "middle").toStdString(), HasSubstr("[showDesktop]"));
    EXPECT_THAT(line(firefox, "side-up").toStdString(), HasSubstr("[Launchpad]"));
    // The side button was changed for Firefox alone, so the record for all applications must still
    // have no function there.
    EXPECT_THAT(line(home.run({"show"}), "side-up").toStdString(), HasSubstr("[kActionNoneKey]"));

    // Without a mapping of its own an application shows the all-applications one and gets none.
    const CliResult other = home.run({"show", "--app", "Other"});
    EXPECT_THAT(other.out.toStdString(), HasSubstr("Other has no mapping of its own"));
    EXPECT_THAT(line(other, "middle").toStdString(), HasSubstr("[showDesktop]"));
    // Two records, the one for all applications and the one for Firefox. A third would mean that
    // merely showing Other had created one.
    EXPECT_EQ(QJsonDocument::fromJson(home.run({"export"}).out.toUtf8()).array().size(), 2);

    // With a name, reset removes that application's record only. The check on the middle button
    // below shows that the shared mapping survives.
    ASSERT_EQ(home.run({"reset", "--app", "Firefox"}).status, 0);
    EXPECT_THAT(home.run({"show", "--app", "Firefox"}).out.toStdString(), HasSubstr("no mapping of its own"));
    EXPECT_THAT(line(home.run({"show"}), "middle").toStdString(), HasSubstr("[showDesktop]"));

    // reset alone is the window's restore defaults: every mapping goes.
    ASSERT_EQ(home.run({"set", "side-up", "Launchpad", "--app", "Firefox"}).status, 0);
    ASSERT_EQ(home.run({"reset"}).status, 0);
    EXPECT_THAT(line(home.run({"show"}), "middle").toStdString(), HasSubstr("[kActionNoneKey]"));
    const QJsonArray all = QJsonDocument::fromJson(home.run({"export"}).out.toUtf8()).array();
    // After a full reset the export still holds one record, the one for all applications, back at
    // its defaults.
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all.at(0).toObject().value("appName").toString(), kAppNameAllKey);
}

TEST(CliTest, ExportThenImportIntoAFreshHomeGivesTheSameMappings)
{
    CliHome home;
    QDir(home.path()).mkpath("Docs");
    // The rows cover a shortcut, a folder, a screenshot, a wheel and an application record. The
    // quotes in the address must survive JSON escaping. Web comes last, so its record starts as a
    // copy of all the settings before it.
    for (const QStringList &set : {QStringList{"set", "middle", "KeyBoardCombination", "alt+f4"},
                                   QStringList{"set", "side-up", "OpenFolder", "Docs"},
                                   QStringList{"set", "side-down", "screencapture", "area,clipboard"},
                                   QStringList{"set", "wheel", "kActionBrightenssKey"},
                                   QStringList{"set", "middle", "OpenURL", "https://example.org/\"q\"", "--app", "Web"}})
        ASSERT_EQ(home.run(set).status, 0) << set.join(' ').toStdString();
    ASSERT_EQ(home.run({"export", "scheme.json"}).status, 0);
    const CliResult piped = home.run({"export"});
    ASSERT_EQ(piped.status, 0);

    for (bool fromStdin : {false, true}) {
        // A new home for each pass. With a shared one, the second import could appear to work
        // thanks to what the first had left behind.
        CliHome fresh;
        const CliResult imported = fromStdin ? fresh.run({"import", "-"}, piped.out.toUtf8())
                                             : fresh.run({"import", home.path("scheme.json")});
        ASSERT_EQ(imported.status, 0) << testing::PrintToString(imported);
        // filledIn() is applied to both sides, as the imported records may hold "" where the
        // originals have no member. The readable output compared afterwards needs no such step.
        for (const QStringList &show : {QStringList{"show", "--json"}, QStringList{"show", "--json", "--app", "Web"}})
            EXPECT_EQ(filledIn(fresh.run(show).out), filledIn(home.run(show).out)) << show.join(' ').toStdString();
        EXPECT_EQ(fresh.run({"show"}).out, home.run({"show"}).out);
    }
}

using vxtest::HostileCase;

class CliImportTest : public testing::TestWithParam<HostileCase>
{
};

// Each document must be refused as a whole, with its own reason, leaving the existing mappings as
// they were.
TEST_P(CliImportTest, HostileDocumentChangesNothingAndSaysWhy)
{
    const HostileCase &c = GetParam();
    CliHome home;
    // Creates a second record, so an import that cleared the application mappings before failing
    // would show up in the final comparison.
    ASSERT_EQ(home.run({"set", "middle", "Launchpad", "--app", "Keep"}).status, 0);
    const CliResult before = home.run({"export"});

    QString file = home.path("scheme.json");
    // Two cases are about the path and not the content: Folder puts a directory where the file
    // should be, Missing leaves nothing there. All the others write their content to the file.
    if (QByteArray(c.name) == "Folder") {
        QDir(home.path()).mkpath("scheme.json");
    } else if (QByteArray(c.name) != "Missing") {
        // Lives only in this block, so the content is flushed and the file closed before the
        // import opens it.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.content);
    }
    const CliResult r = home.run({"import", file});
    // Status 1, as the command line itself is correct and only the document is unusable.
    EXPECT_EQ(r.status, 1) << testing::PrintToString(r);
    EXPECT_THAT(r.err.toStdString(), HasSubstr(c.reason));
    EXPECT_THAT(r.err.toStdString(), HasSubstr("nothing was changed"));
    EXPECT_EQ(home.run({"export"}).out, before.out);
}

INSTANTIATE_TEST_SUITE_P(Table, CliImportTest, testing::ValuesIn(vxtest::hostileSchemeDocuments()),
                         [](const testing::TestParamInfo<HostileCase> &info) { return vxtest::hostileCaseName(info.param); });

TEST(CliTest, TheWindowAndTheCliShareTheDatabase)
{
    // This process plays the window: the same data home, the store and the popups' writer.
    CliHome home;
    // Replaces the data directory for the commands with the one this process uses. Without it they
    // would open another database and neither side would see the other's changes.
    home.env.insert("XDG_DATA_HOME", qEnvironmentVariable("XDG_DATA_HOME"));
    const auto window = VXMouseStoreMgr::mouseForApp(kAppNameAllKey);
    // Written in this process and read by a separate one on the next line, so the change must
    // already be committed when the writer returns.
    VXMouseKeyWriter::setActionKey(window->middleModel(), kActionLaunchpad);
    EXPECT_THAT(line(home.run({"show"}), "middle").toStdString(), HasSubstr("[Launchpad]"));

    ASSERT_EQ(home.run({"set", "middle", "showDesktop"}).status, 0);
    EXPECT_THAT(line(home.run({"show"}), "middle").toStdString(), HasSubstr("[showDesktop]"));
    // The running window's store notices the command line's commit and reads it.
    EXPECT_TRUE(VXStore::defaultStore().reloadIfChangedElsewhere());
    // Asks for the mapping again after the reload instead of using window, which was obtained
    // before the command line made its change.
    EXPECT_EQ(VXMouseStoreMgr::mouseForApp(kAppNameAllKey)->middleModel()->actionKey(), kActionShowDesktop);
}

} // namespace
