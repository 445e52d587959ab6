// apps: the applications with a mapping of their own, named as the window's chooser names them.
#include "cli/VXCli.h"
#include "store/VXAppMappings.h"
#include "store/VXStore.h"
#include "store/db/VXObjectStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// Prints one entry per application, as a compact JSON array or as aligned text. An empty list is a
// success in both forms: JSON gives [], text gives a sentence.
int VXCliApps(const QStringList &arguments)
{
    const QString cmd = QStringLiteral("apps");
    VXCliArguments a;
    int status = VXCliUsage;
    if (!VXCliRead(cmd, arguments, {.flagOptions = {QStringLiteral("--json")}}, &a, &status))
        return status;
    // Checked before listing, since a store that lives only in memory would make an unreadable
    // database look like one without mappings.
    if (!VXStore::defaultStore().isPersistent())
        return VXCliFailure(cmd, QStringLiteral("the settings database %1 cannot be read").arg(VXStore::databaseFilePath()));
    const QList<VXAppMapping> apps = VXAppMappings::list();
    QTextStream &out = VXCliOut();
    if (a.flags.contains(QStringLiteral("--json"))) {
        QJsonArray list;
        for (const VXAppMapping &m : apps)
            list.append(QJsonObject{{QStringLiteral("appName"), m.appName},
                                    {QStringLiteral("displayName"), m.displayName},
                                    {QStringLiteral("installed"), m.installed}});
        out << QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact)) << "\n";
        return VXCliSuccess;
    }
    if (apps.isEmpty()) {
        out << "No application has a mapping of its own; the mapping for all applications applies everywhere.\n";
        return VXCliSuccess;
    }
    // The first pass finds the longest name so that the second column lines up: names of 5 and 12
    // characters are both padded to 12.
    qsizetype width = 0;
    for (const VXAppMapping &m : apps)
        width = qMax(width, m.appName.size());
    for (const VXAppMapping &m : apps) {
        // Both values go into one arg() call, so a "%1" inside a name is not taken for a
        // placeholder.
        QString line = QStringLiteral("%1  %2").arg(m.appName.leftJustified(width), m.displayName);
        if (!m.installed)
            line += QStringLiteral("  (not installed here)");
        out << line << "\n";
    }
    return VXCliSuccess;
}
