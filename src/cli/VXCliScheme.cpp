// export and import: the settings scheme document of the cloud exchange, to and from a file.
// An import is applied by the same code and rules as a download.
#include "cli/VXCli.h"
#include "cloud/VXSchemeFile.h"

int VXCliExport(const QStringList &arguments)
{
    const QString cmd = QStringLiteral("export");
    VXCliArguments a;
    int status = VXCliUsage;
    if (!VXCliRead(cmd, arguments, {.maxPositional = 1}, &a, &status))
        return status;
    const QString document = VXSchemeFile::exportDocument();
    if (document.isEmpty())
        return VXCliFailure(cmd, QStringLiteral("the settings database cannot be read"));

    const QString path = a.positional.value(0, QStringLiteral("-"));
    VXCliOut().flush();
    QString problem;
    if (!VXSchemeFile::writeDocument(path, document, &problem))
        return VXCliFailure(cmd, problem);
    return VXCliSuccess;
}

int VXCliImport(const QStringList &arguments)
{
    const QString cmd = QStringLiteral("import");
    VXCliArguments a;
    int status = VXCliUsage;
    if (!VXCliRead(cmd, arguments, {.minPositional = 1, .maxPositional = 1, .missing = "FILE is needed"}, &a, &status))
        return status;
    QString problem;
    QString document;
    if (!VXSchemeFile::readDocument(a.positional.first(), &document, &problem))
        return VXCliFailure(cmd, problem + QStringLiteral("; nothing was changed"));

    status = VXCliFailed;
    VXSchemeFile::importDocument(document, [&](bool ok, const QString &why) {
        status = ok ? VXCliSuccess : VXCliFailure(cmd, why);
    });
    return status;
}
