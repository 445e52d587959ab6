// Settings scheme: building the document from the store and applying it, for stores of 10,
// 100 and 1,000 application records. Targets: building 1,000 records within 100 ms, applying
// them within 2 s, both growing linearly.
#include "cloud/VXSyncTool.h"
#include "model/VXActionKeys.h"
#include "store/VXMouseStoreMgr.h"
#include "store/VXStore.h"
#include "store/db/VXObjectStore.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

namespace {

// A fresh store holding the all-applications record and count - 1 application records.
void fillStore(int count)
{
    VXObjectStore::closeDefaultStore();
    QDir(VXStore::vexloFolder()).removeRecursively();
    VXStore::setupStoreConfiguration();
    auto all = VXMouseStoreMgr::mouseForApp(QString::fromLatin1(kAppNameAllKey));
    VXStore::defaultStore().write([&] {
        all->middleModel()->setActionKey(QStringLiteral("OpenURL"));
        all->middleModel()->setOpenUrlAdd(QStringLiteral("https://example.com"));
        all->middleModel()->combination()->setKeyCode(33);
    });
    for (int i = 1; i < count; ++i)
        VXMouseStoreMgr::mouseForApp(QStringLiteral("com.example.App%1").arg(i));
}

bool apply(const QString &document)
{
    bool ok = false;
    VXSyncTool::syncSchemeWithConfigContent(document, [&] { ok = true; }, nullptr);
    return ok;
}

void BM_BuildScheme(benchmark::State &state)
{
    fillStore(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const QString document = VXSyncTool::getJSONStr();
        benchmark::DoNotOptimize(document.size());
    }
    state.SetComplexityN(state.range(0));
}

// Applying to a store that already holds every record of the document.
void BM_ApplySchemeToExistingRecords(benchmark::State &state)
{
    fillStore(static_cast<int>(state.range(0)));
    const QString document = VXSyncTool::getJSONStr();
    for (auto _ : state) {
        if (!apply(document))
            state.SkipWithError("apply failed");
    }
    state.SetComplexityN(state.range(0));
}

// Applying to a store with only the all-applications record: every other record is created.
void BM_ApplySchemeCreatingRecords(benchmark::State &state)
{
    fillStore(static_cast<int>(state.range(0)));
    const QString document = VXSyncTool::getJSONStr();
    for (auto _ : state) {
        state.PauseTiming();
        fillStore(1);
        state.ResumeTiming();
        if (!apply(document))
            state.SkipWithError("apply failed");
    }
    state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_BuildScheme)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_ApplySchemeToExistingRecords)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_ApplySchemeCreatingRecords)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

} // namespace

int main(int argc, char **argv)
{
    // The store lives in a private data home, never the user's.
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    VXObjectStore::closeDefaultStore();
    return 0;
}
