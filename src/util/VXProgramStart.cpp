/*
 * Groups start-up steps that run at different stages. The version check reads raw argv through C
 * stdio, so it works before an application object exists, while the other two act on Qt's
 * process-wide names and logging rules. The version check and the diagnostics set-up report
 * through a bool and leave exiting to the caller.
 */
#include "util/VXProgramStart.h"

#include "util/VXAppVersion.h"
#include "util/VXLog.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <cstdio>
#include <cstring>

namespace VXProgramStart {

bool printVersion(int argc, char *argv[], const char *program)
{
    // Index 0 holds the program's own name, so the scan starts at 1.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("%s %s\n", program, VXAppVersion);
            std::fflush(stdout);
            return true;
        }
    }
    return false;
}

void setApplicationNames()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Vexlo"));
    QCoreApplication::setApplicationName(QStringLiteral("vexlo"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(VXAppVersion));
}

bool configureDiagnostics(const QStringList &arguments, const char *program)
{
    QString error;
    const bool ok = VXLogConfigure(arguments, &error);
    if (!ok) {
        std::fprintf(stderr, "%s: %s\n", program, qPrintable(error));
        std::fflush(stderr);
    }
    // Off by default in the category itself; QT_LOGGING_RULES still has the last word.
    if (VXLogMask() & VXLogStore)
        QLoggingCategory::setFilterRules(QStringLiteral("vexlo.store.lookup.info=true"));
    return ok;
}

} // namespace VXProgramStart
