// The include rules that keep the layers apart, checked over the source tree: lower layers never
// include higher ones, the UI kit includes no screen, Linux headers stay in the Linux backends
// (and the programs' main.cpp), and views include no service.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace {

struct Include {
    QString file;  // relative to src/
    QString target; // as written between the quotes or brackets
    bool system = false;
};

QList<Include> sourceIncludes()
{
    const QString src = qEnvironmentVariable("VX_SOURCE_DIR") + QStringLiteral("/src/");
    static const QRegularExpression line(QStringLiteral(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])"),
                                         QRegularExpression::MultilineOption);
    QList<Include> found;
    QDirIterator it(src, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = line.globalMatch(text); m.hasNext();) {
            const auto match = m.next();
            found.push_back({path.mid(src.size()), match.captured(2), match.captured(1) == QLatin1String("<")});
        }
    }
    return found;
}

QString describe(const QList<Include> &includes)
{
    QStringList lines;
    for (const Include &i : includes)
        lines << i.file + QStringLiteral(" includes ") + i.target;
    return lines.join(QLatin1Char('\n'));
}

template <typename Rule>
QList<Include> breaking(Rule rule)
{
    QList<Include> bad;
    for (const Include &i : sourceIncludes()) {
        if (rule(i))
            bad.push_back(i);
    }
    return bad;
}

bool under(const QString &file, std::initializer_list<const char *> folders)
{
    for (const char *folder : folders) {
        if (file.startsWith(QLatin1String(folder) + QLatin1Char('/')))
            return true;
    }
    return false;
}

TEST(SourceLayering, TheTreeIsThere)
{
    ASSERT_GT(sourceIncludes().size(), 500) << "VX_SOURCE_DIR: " << qPrintable(qEnvironmentVariable("VX_SOURCE_DIR"));
}

TEST(SourceLayering, LowerLayersIncludeNoHigherOne)
{
    const auto bad = breaking([](const Include &i) {
        return !i.system && under(i.file, {"model", "util", "store"})
            && under(i.target, {"engine", "ui", "app", "agent", "cli", "cloud", "actions", "pairing"});
    });
    EXPECT_TRUE(bad.isEmpty()) << qPrintable(describe(bad));
}

TEST(SourceLayering, TheKitIncludesNoScreen)
{
    const auto bad = breaking([](const Include &i) {
        return !i.system && under(i.file, {"ui/kit"}) && i.target.startsWith(QLatin1String("ui/"))
            && !i.target.startsWith(QLatin1String("ui/kit/"));
    });
    EXPECT_TRUE(bad.isEmpty()) << qPrintable(describe(bad));
}

TEST(SourceLayering, LinuxHeadersStayInTheLinuxBackendsAndTheMainFiles)
{
    // Interfaces only Linux (or its desktops) has; plain POSIX file calls are not among them.
    static const QRegularExpression linuxOnly(QStringLiteral(
        R"(^(linux/|libudev|libevdev|libusb|X11/|xcb/|sys/(ioctl|inotify|epoll|signalfd|eventfd|timerfd|prctl)\.h|malloc\.h|QtDBus|QDBus))"));
    const auto bad = breaking([](const Include &i) {
        return linuxOnly.match(i.target).hasMatch() && !under(i.file, {"platform/linux"})
            && !i.file.endsWith(QLatin1String("/main.cpp"));
    });
    EXPECT_TRUE(bad.isEmpty()) << qPrintable(describe(bad));
}

TEST(SourceLayering, ViewsIncludeNoService)
{
    // Controllers, the pairing session and the services set may reach services; the rest of the
    // screens may include the record types they show.
    static const QRegularExpression service(QStringLiteral(R"(^(store|cloud|pairing|engine|platform|actions|net)/)"));
    // The application chooser shows application records (VXAppIdentity, VXAppMapping), the main
    // screen how the mouse is connected.
    static const QStringList records{QStringLiteral("store/VXMouseKeyModel.h"), QStringLiteral("cloud/WebAPIResults.h"),
                                     QStringLiteral("platform/VXAppIdentity.h"), QStringLiteral("store/VXAppMappings.h"),
                                     QStringLiteral("engine/VXMouseConnection.h")};
    const auto bad = breaking([](const Include &i) {
        if (i.system || !under(i.file, {"ui"}) || under(i.file, {"ui/services"}))
            return false;
        const QString name = i.file.section(QLatin1Char('/'), -1);
        if (name.contains(QLatin1String("Controller")) || name.contains(QLatin1String("Session")))
            return false;
        return service.match(i.target).hasMatch() && !records.contains(i.target);
    });
    EXPECT_TRUE(bad.isEmpty()) << qPrintable(describe(bad));
}

} // namespace
