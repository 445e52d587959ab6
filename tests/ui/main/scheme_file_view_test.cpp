// The sync menu's "Export to file…" and "Import from file…" with a file chooser double handed
// through VXScreenServices: the same document and rules as `vexlo-ctl export` and `import`,
// and the command line's hostile documents refused without a change.
#include "ui/MainScreenSupport.h"
#include "ui/UiTestHelpers.h"
#include "fakes/VXMemoryCredentialStore.h"
#include "store/StoreFixture.h"
#include "support/HostileSchemeDocuments.h"
#include "support/TestSupport.h"

#include "cloud/VXSchemeFile.h"
#include "model/VXActionKeys.h"
#include "store/VXMouseKeyWriter.h"
#include "store/VXMouseStoreMgr.h"
#include "store/VXUserInfoTool.h"
#include "ui/account/VXSyncMenu.h"
#include "ui/kit/controls/VXHalfRoundBtn.h"
#include "ui/kit/controls/VXImageButton.h"
#include "ui/device/VXDevicePopUps.h"
#include "ui/device/VXWelcomeView.h"
#include "ui/main/VXMainController.h"
#include "ui/services/VXFileChooser.h"
#include "ui/services/VXScreenServices.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace vxmaintest;
using vxtest::HostileCase;

// Answers like a dialog: later, on the GUI thread, with the path the test set (empty: cancelled).
class FakeChooser : public VXFileChooser
{
public:
    QString answer;
    int saves = 0, opens = 0;
    void chooseFileToSave(QWidget *, const QString &, const QString &, Chosen chosen) override
    {
        ++saves;
        // The answer is copied now, so changing it afterwards doesn't touch a pending reply. The
        // zero timer fires only once the event loop runs, so this method returns before chosen is
        // called.
        QTimer::singleShot(0, [chosen, a = answer] { chosen(a); });
    }
    void chooseFileToOpen(QWidget *, const QString &, Chosen chosen) override
    {
        ++opens;
        QTimer::singleShot(0, [chosen, a = answer] { chosen(a); });
    }
};

// Both file actions are asynchronous: the controller asks the chooser, gets a path from its timer
// and reports the result through the handler that fills done. Tests therefore run the event loop
// until done has a value.
class SchemeFileTest : public StoreTest
{
protected:
    QWidget host;
    TestMouseListener listener;
    FakeChooser chooser;
    QTemporaryDir dir;
    std::optional<VXScopedBackend<VXCredentialStore>> credentials;
    std::unique_ptr<VXMainController> controller;
    // Empty until an action reports; false means it ran and failed. A cancelled dialog leaves it
    // empty.
    std::optional<bool> done;

    void SetUp() override
    {
        StoreTest::SetUp();
        useLanguage("en");
        credentials.emplace(std::make_shared<VXMemoryCredentialStore>());
        VXUserInfoTool::load();
        VXPopUpFunction::setWelcomeViewDuration(0.05);
        VXScreenServices services;
        services.mouseListener = &listener;
        services.fileChooser = &chooser;
        VXScreenServices::attach(&host, services);
        vxuitest::showHost(&host);
        listener.setIsMouseMatching(true);
        controller = std::make_unique<VXMainController>(&host);
        controller->view()->setGeometry(0, 0, 1000, 700);
        controller->view()->show();
        controller->setFileDoneHandler([this](bool ok) { done = ok; });
        // Past the welcome note, whose cover would take the clicks.
        EXPECT_TRUE(vxtest::waitUntil([&] { return shown<VXWelcomeView>(controller->view()).isEmpty(); }, 2000));
        vxtest::spin(400);
        // Gives each test a known mapping for Keep, which the round trip changes and restores and
        // the refused imports must leave alone.
        VXMouseKeyWriter::setActionKey(VXMouseStoreMgr::mouseForApp("Keep")->middleModel(), kActionLaunchpad);
    }
    void TearDown() override
    {
        controller.reset();
        credentials.reset();
        StoreTest::TearDown();
    }
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
    // Runs an export or import to its end; its outcome.
    bool run(void (VXMainController::*action)(), const QString &answer)
    {
        // Cleared first, or an outcome left by an earlier action would end the wait at once. Don't
        // use run() for a cancelled dialog, which reports nothing and would run into the 10000 ms
        // limit.
        done.reset();
        chooser.answer = answer;
        (controller.get()->*action)();
        EXPECT_TRUE(vxtest::waitUntil([&] { return done.has_value(); }, 10000));
        return done.value_or(false);
    }
    static QByteArray read(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(SchemeFileTest, MenuExportsTheCommandLinesDocumentAndImportBringsItBack)
{
    // The entries are in the signed-in user's sync menu.
    VXUserInfoTool::saveNickName("Ada");
    VXUserInfoTool::saveToken("token-1");
    vxuitest::click(controller->view()->findChild<VXImageButton *>("syncBtn"));
    VXSyncMenu *menu = nullptr;
    ASSERT_TRUE(vxtest::waitUntil([&] { return (menu = host.findChild<VXSyncMenu *>()) != nullptr; }));
    vxtest::spin(400);
    auto *exportBtn = menu->findChild<VXHalfRoundBtn *>("exportBtn");
    auto *importBtn = menu->findChild<VXHalfRoundBtn *>("importBtn");
    ASSERT_TRUE(exportBtn && importBtn);
    EXPECT_EQ(exportBtn->accessibleName(), "Export to file…");
    EXPECT_EQ(importBtn->accessibleName(), "Import from file…");
    // Four rows, apart and inside the menu.
    QList<QRect> rows;
    for (const char *name : {"uploadBtn", "downloadBtn", "exportBtn", "importBtn"})
        rows << menu->findChild<QWidget *>(name)->geometry();
    // Each pair is compared once: four rows give six comparisons. Rows may touch, since
    // neighbouring rectangles with no common pixel don't intersect.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        EXPECT_TRUE(menu->rect().contains(rows[i])) << i;
        for (qsizetype j = i + 1; j < rows.size(); ++j)
            EXPECT_FALSE(rows[i].intersects(rows[j])) << i << j;
    }

    const QString file = path("scheme.json");
    chooser.answer = file;
    vxuitest::click(exportBtn);
    ASSERT_TRUE(vxtest::waitUntil([&] { return done.has_value(); }, 10000));
    EXPECT_TRUE(*done);
    EXPECT_EQ(chooser.saves, 1);
    // Compared byte for byte, so an added line end or byte order mark would fail; the test hasn't
    // changed a mapping since the export.
    EXPECT_EQ(read(file), VXSchemeFile::exportDocument().toUtf8());
    EXPECT_TRUE(toastTexts().contains("Exported to " + file)) << toastTexts().join('|').toStdString();

    // Changed, then imported back: the file's mapping returns.
    VXMouseKeyWriter::setActionKey(VXMouseStoreMgr::mouseForApp("Keep")->middleModel(), kActionShowDesktop);
    EXPECT_TRUE(run(&VXMainController::importFromFile, file));
    EXPECT_EQ(VXMouseStoreMgr::mouseForApp("Keep")->middleModel()->actionKey(), kActionLaunchpad);
    EXPECT_TRUE(toastTexts().contains("Imported"));
}

TEST_F(SchemeFileTest, CancelledDialogDoesNothingAndAFailedExportSaysWhy)
{
    chooser.answer.clear();
    // Called directly, since run() would wait for an outcome that a cancel never gives. Spinning
    // the event loop lets both empty answers arrive before done is checked.
    controller->importFromFile();
    controller->exportToFile();
    vxtest::spin(100);
    EXPECT_FALSE(done.has_value());
    // One open and one save: without this check, done would also stay empty if the dialogs had
    // never been asked for.
    EXPECT_EQ(chooser.opens + chooser.saves, 2);

    // path() only joins names, so the folder doesn't exist and the file can't be created there.
    EXPECT_FALSE(run(&VXMainController::exportToFile, path("no-such-folder/scheme.json")));
    const QStringList toasts = toastTexts();
    ASSERT_FALSE(toasts.isEmpty());
    EXPECT_TRUE(toasts.last().startsWith("Export failed: ")) << toasts.last().toStdString();
    EXPECT_TRUE(toasts.last().contains("no-such-folder")) << toasts.last().toStdString();
}

class SchemeFileHostileTest : public SchemeFileTest, public ::testing::WithParamInterface<HostileCase>
{
};

TEST_P(SchemeFileHostileTest, ChangesNothingAndSaysWhy)
{
    const HostileCase &c = GetParam();
    // Taken after SetUp() stored Keep's mapping, so an import that wiped or partly replaced the
    // mappings would show up as a different document.
    const QString before = VXSchemeFile::exportDocument();
    const QString file = path("scheme.json");
    // Two cases are about the path and not the content: for Folder a directory stands where the
    // file should be, for Missing nothing does. Wrapping the name in QByteArray compares the
    // characters and not the pointers.
    if (QByteArray(c.name) == "Folder") {
        ASSERT_TRUE(QDir().mkpath(file));
    } else if (QByteArray(c.name) != "Missing") {
        // f closes at the end of this block, which flushes the bytes before the import reads them.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.content);
    }
    EXPECT_FALSE(run(&VXMainController::importFromFile, file));
    const QStringList toasts = toastTexts();
    ASSERT_FALSE(toasts.isEmpty());
    EXPECT_TRUE(toasts.last().startsWith("Import failed: ")) << toasts.last().toStdString();
    EXPECT_TRUE(toasts.last().contains(QString::fromUtf8(c.reason))) << toasts.last().toStdString();
    EXPECT_TRUE(toasts.last().contains("nothing was changed")) << toasts.last().toStdString();
    EXPECT_EQ(VXSchemeFile::exportDocument(), before);
}

// Each case becomes a test of its own. GoogleTest needs unique names made of letters, digits and
// underscores, which the helper supplies from the case.
INSTANTIATE_TEST_SUITE_P(Table, SchemeFileHostileTest, ::testing::ValuesIn(vxtest::hostileSchemeDocuments()),
                         [](const auto &info) { return vxtest::hostileCaseName(info.param); });

} // namespace
