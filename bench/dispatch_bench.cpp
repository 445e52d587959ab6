// Cost of one mouse report: a wheel report through the dispatcher against the real mapping
// store, and a side-button report through the listener's input-value path (suppression entry,
// dispatch, and the system event that consumes the entry). Events go to a recording poster.
#include "model/VXActionKeys.h"
#include "engine/VXMouseKey.h"
#include "engine/VXMouseListener.h"
#include "fakes/VXFakeEngineDevices.h"
#include "fakes/VXFakeInputAccess.h"
#include "fakes/VXRecordingEventPoster.h"
#include "platform/VXInputAccess.h"
#include "store/VXMouseKeyModel.h"
#include "store/VXMouseStoreMgr.h"
#include "store/VXStore.h"
#include "store/db/VXObjectStore.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

class BenchListener : public VXMouseListener
{
public:
    BenchListener() = default;
};

void setAction(quint16 usage, const QString &action, const QString &up = {}, const QString &down = {})
{
    auto entry = VXMouseStoreMgr::mouseForApp(kAppNameAllKey)->getMouseKeyModel(usage);
    VXStore::defaultStore().write([&]() {
        entry->setActionKey(action);
        entry->setScrollWheelUpActionKey(up);
        entry->setScrollWheelDownActionKey(down);
    });
}

void WheelReportThroughDispatcher(benchmark::State &state)
{
    VXRecordingEventPosterScope posts;
    setAction(VXUsageMiddleScrollWheel, kActionSoundKey, kActionSoundUp, kActionSoundDown);
    VXMouseKey wheel;
    qint8 value = 1;
    for (auto _ : state) {
        wheel.setType(VXUsageMiddleScrollWheel);
        wheel.setEvent(value);
        wheel.dealMouseKeyEvent();
        value = static_cast<qint8>(-value);
        if (posts.poster().events.size() > 4096)
            posts.poster().events.clear();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(WheelReportThroughDispatcher);

void SideButtonReportThroughListener(benchmark::State &state)
{
    VXRecordingEventPosterScope posts;
    setAction(VXUsageSideUp, kActionBack);
    VXScopedBackend<VXHIDManager> hid{VXFakeHIDManager::factory()};
    VXScopedBackend<VXMouseEventTap> tap{VXFakeMouseEventTap::factory()};
    VXScopedBackend<VXInputAccess> access{VXFakeInputAccess::granted()};
    BenchListener listener;
    listener.startMouseListenerWithEvent(true);
    VXFakeHIDManager::last->arrive("usb", VXFakeHIDManager::mouse(VX_VENDOR_ID, 8212, "USB"));
    qint64 value = 1;
    for (auto _ : state) {
        VXFakeHIDManager::last->value(9, 5, value);
        benchmark::DoNotOptimize(
            VXFakeMouseEventTap::send(value ? VXOtherMouseDown : VXOtherMouseUp, 4));
        value = 1 - value;
        if (posts.poster().events.size() > 4096)
            posts.poster().events.clear();
    }
    state.SetItemsProcessed(state.iterations());
    if (!listener.shieldDic().empty())
        state.SkipWithError("suppression entries were left over");
}
BENCHMARK(SideButtonReportThroughListener);

} // namespace

int main(int argc, char **argv)
{
    // A private data home: the benchmark never touches the user's mappings.
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    QCoreApplication app(argc, argv);
    // The store's per-lookup console line would measure the terminal, not the dispatch.
    QLoggingCategory::setFilterRules(QStringLiteral("vexlo.store.*=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
