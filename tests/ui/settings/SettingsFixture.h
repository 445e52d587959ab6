#pragma once
// What the settings popup tests share: a real store with the all-applications mapping, a host
// window with its own recorder (fed by the fake key capture) and a relauncher that only
// records, and SQLite's own count of the store's commits.
#include "model/VXActionKeys.h"
#include "engine/VXKeyBoardListener.h"
#include "fakes/VXFakeEngineDevices.h"
#include "fakes/VXFakeInputAccess.h"
#include "platform/VXBackend.h"
#include "platform/VXInputAccess.h"
#include "store/StoreFixture.h"
#include "store/VXMouseStoreMgr.h"
#include "ui/UiTestHelpers.h"
#include "ui/kit/popup/VXPopUpManager.h"
#include "ui/kit/table/VXTableRowView.h"
#include "ui/kit/table/VXTableView.h"
#include "ui/services/VXRelauncher.h"
#include "ui/services/VXScreenServices.h"
#include "ui/settings/VXMouseOptionCV.h"

#include <memory>
#include <optional>

namespace settingstest {

// A part of a popup, found by its object name.
template <typename T>
T *part(QWidget *view, const char *name)
{
    return view ? view->findChild<T *>(QString::fromLatin1(name)) : nullptr;
}

class TestKeyBoardListener : public VXKeyBoardListener
{
public:
    TestKeyBoardListener() = default;
};

class RecordingRelauncher : public VXRelauncher
{
public:
    void relaunchForMouseType(quint16 mouseType) override { relaunched.append(mouseType); }
    QList<quint16> relaunched;
};

class SettingsTest : public StoreTest
{
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        keys.emplace(VXFakeKeyCapture::factory(refuseCapture));
        access.emplace(VXFakeInputAccess::granted());
        VXScreenServices services;
        services.keyBoardListener = &listener;
        services.relauncher = &relauncher;
        VXScreenServices::attach(&host, services);
        vxuitest::showHost(&host);
        host.activateWindow();
        mgr = VXMouseStoreMgr::mouseForApp(QString::fromLatin1(kAppNameAllKey));
    }
    void TearDown() override
    {
        for (const auto &m : VXPopUpManager::liveManagers())
            m->closeNoAnimation();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        keys.reset();
        access.reset();
        StoreTest::TearDown();
    }

    std::shared_ptr<VXMouseKeyModel> entry(quint16 type) { return mgr->getMouseKeyModel(type); }
    // Stores what a test starts from, as a write of its own.
    static void change(const std::function<void()> &block) { ASSERT_TRUE(store().write(block)); }

    // Clicks the row of the list, scrolled into view first as a user would.
    static void clickRow(VXTableView *list, int row)
    {
        VXTableRowView *rowView = list->rowViewAt(row);
        ASSERT_NE(rowView, nullptr) << "row " << row;
        list->ensureWidgetVisible(rowView, 0, 0);
        QCoreApplication::processEvents();
        vxuitest::click(rowView);
    }
    static int rowOfKey(VXTableView *list, const QString &key)
    {
        for (int i = 0; i < list->numberOfRows(); ++i) {
            auto option = VXModelAs<VXMouseOptionCVModel>(list->data_Source().at(i));
            if (option && option->actionKey() == key)
                return i;
        }
        return -1;
    }
    static QStringList selectedKeys(VXTableView *list)
    {
        QStringList keys;
        for (const auto &m : list->data_Source()) {
            auto option = VXModelAs<VXMouseOptionCVModel>(m);
            if (option && option->isSelected())
                keys << option->actionKey();
        }
        return keys;
    }

    bool refuseCapture = false;
    std::optional<VXScopedBackend<VXKeyCapture>> keys;
    std::optional<VXScopedBackend<VXInputAccess>> access;
    QWidget host;
    TestKeyBoardListener listener;
    RecordingRelauncher relauncher;
    std::shared_ptr<VXMouseStoreMgr> mgr;
};

} // namespace settingstest
