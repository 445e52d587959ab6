// The mapping store's hot paths: the dispatcher's lookup of one control of the
// all-applications mapping, and applying one control dictionary (one durable transaction).
#include "model/VXActionKeys.h"
#include "store/VXMouseStoreMgr.h"
#include "store/VXStore.h"
#include "store/db/VXObjectStore.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTemporaryDir>

namespace {

void BM_LookupAllApplicationsControl(benchmark::State &state)
{
    VXMouseStoreMgr::mouseForApp(kAppNameAllKey);
    for (auto _ : state) {
        auto entry = VXMouseStoreMgr::mouseForApp(kAppNameAllKey)->getMouseKeyModel(VXUsageSideUp);
        benchmark::DoNotOptimize(entry.get());
    }
}
BENCHMARK(BM_LookupAllApplicationsControl);

void BM_ApplyControlDictionary(benchmark::State &state)
{
    auto mgr = VXMouseStoreMgr::mouseForApp(kAppNameAllKey);
    VXObjectStore &store = VXStore::defaultStore();
    QVariantMap control{
        {"keyName", "VXMouseTypeSideUp"},
        {"actionKey", "KeyBoardCombination"},
        {"chickActionKey", "kMouseChickLeftKey"},
        {"openUrlAdd", ""},
        {"openFilePath", ""},
        {"openFolderPath", "/home/user/Documents"},
        {"screenShot", QVariantMap{{"shotMode", "kScreenCaptureAreaKey"}, {"saveMode", "kScreenCaptureSaveFileKey"}}},
    };
    qint64 n = 0;
    for (auto _ : state) {
        // A value that changes every time, so that every iteration writes.
        control["combination"] = QVariantMap{{"keyCode", ++n}, {"flags", 1048576}};
        store.write([&] { mgr->syncModelWithDefultModel(mgr->sideUpModel(), control); });
    }
}
BENCHMARK(BM_ApplyControlDictionary)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    QCoreApplication app(argc, argv);
    // The lookup's console line would measure the terminal, not the store.
    QLoggingCategory::setFilterRules(QStringLiteral("vexlo.store.lookup.info=false"));
    VXStore::setupStoreConfiguration();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
