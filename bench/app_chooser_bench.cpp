// The application chooser with many installed applications: reading 1000 desktop entries
// (done on a worker, not the window's thread), filtering them per keystroke, and opening the
// add popup and painting it, where only the visible rows load their icons.
#include "platform/linux/VXXdgDesktopEntries.h"
#include "ui/appchooser/VXAppAddView.h"
#include "ui/appchooser/VXAppChooserModel.h"
#include "ui/appchooser/VXAppIcons.h"
#include "ui/appchooser/VXAppRowList.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QTemporaryDir *g_dir = nullptr;

// 1000 entries, each with an icon file of its own.
QString fixture()
{
    static QString apps;
    if (!apps.isEmpty())
        return apps;
    apps = g_dir->path() + QStringLiteral("/applications");
    QDir().mkpath(apps);
    for (int i = 0; i < 1000; ++i) {
        const QString icon = g_dir->path() + QStringLiteral("/icon%1.svg").arg(i);
        QFile svg(icon);
        svg.open(QIODevice::WriteOnly);
        svg.write("<svg xmlns='http://www.w3.org/2000/svg' width='24' height='24'><rect width='24' height='24' "
                  "rx='5' fill='#00b5cb'/></svg>");
        QFile f(apps + QStringLiteral("/org.bench.App%1.desktop").arg(i));
        f.open(QIODevice::WriteOnly);
        f.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=Bench Application %1\nIcon=%2\n").arg(i).arg(icon).toUtf8());
    }
    return apps;
}

QList<VXAppIdentity> installed()
{
    VXXdgDesktopEntries entries({fixture()});
    return VXAppIdentity::installedIn(entries.applications());
}

void BM_ReadDesktopEntries(benchmark::State &state)
{
    const QString folder = fixture();
    for (auto _ : state) {
        VXXdgDesktopEntries entries({folder}); // a fresh reader: every file is read
        benchmark::DoNotOptimize(entries.applications().size());
    }
}

void BM_FilterPerKeystroke(benchmark::State &state)
{
    const QList<VXAppIdentity> apps = installed();
    const QSet<QString> running{QStringLiteral("org.bench.App7"), QStringLiteral("org.bench.App500")};
    const QString search = state.range(0) ? QStringLiteral("application 9") : QString();
    for (auto _ : state)
        benchmark::DoNotOptimize(VXAppChooserModel::candidates(apps, running, {}, search).size());
}

void BM_OpenAndPaintAddPopup(benchmark::State &state)
{
    auto model = QSharedPointer<VXAppAddViewModel>::create();
    model->installed = installed();
    model->setLoaded(true);
    int iconsLoaded = 0;
    for (auto _ : state) {
        VXAppIcons::clear(); // every icon made anew, as at the popup's first opening
        VXAppAddView view;
        view.setupConfig();
        view.resize(440, 480);
        view.updateModel(model);
        const QPixmap shot = view.grab(); // paints the visible rows, loading their icons
        benchmark::DoNotOptimize(shot.cacheKey());
        iconsLoaded = int(view.installedAppList->shownRows().size());
    }
    state.counters["rows_painted"] = iconsLoaded;
}

} // namespace

BENCHMARK(BM_ReadDesktopEntries)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterPerKeystroke)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAndPaintAddPopup)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    g_dir = &dir;
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
