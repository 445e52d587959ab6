// export and import: the settings scheme document of the cloud exchange, to and from a file.
// An import is applied by the same code and rules as a download.
#include "cli/VXCli.h"
#include "cloud/VXSyncTool.h"
#include "model/VXActionKeys.h"
#include "store/VXMouseStoreMgr.h"
#include "util/VXFileWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QStringDecoder>

namespace {

// Far above any real document (a few KiB per application), low enough to refuse a runaway file.
constexpr qint64 kMaxDocumentBytes = 16 * 1024 * 1024;

bool readDocument(const QString &path, QString *text, QString *problem)
{
    QFile file;
    const bool fromStdin = path == QLatin1String("-");
    if (fromStdin) {
        if (!file.open(stdin, QIODevice::ReadOnly)) {
            *problem = QStringLiteral("standard input cannot be read");
            return false;
        }
    } else {
        const QFileInfo info(path);
        if (!info.exists()) {
            *problem = QStringLiteral("%1 does not exist").arg(path);
            return false;
        }
        if (!info.isFile()) {
            *problem = QStringLiteral("%1 is not a regular file").arg(path);
            return false;
        }
        file.setFileName(path);
        if (!file.open(QIODevice::ReadOnly)) {
            *problem = QStringLiteral("%1 cannot be read: %2").arg(path, file.errorString());
            return false;
        }
    }
    const QByteArray bytes = file.read(kMaxDocumentBytes + 1);
    if (bytes.size() > kMaxDocumentBytes) {
        *problem = QStringLiteral("%1 is larger than %2 MiB; no settings document is that large")
                       .arg(fromStdin ? QStringLiteral("standard input") : path)
                       .arg(kMaxDocumentBytes / 1024 / 1024);
        return false;
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    *text = decoder.decode(bytes);
    if (decoder.hasError()) {
        *problem = QStringLiteral("the document is not UTF-8 text");
        return false;
    }
    return true;
}

// Why the exchange refused a document, in words for a file rather than an account.
QString refusal(const QString &document, const QString &message)
{
    if (document.trimmed().isEmpty())
        return QStringLiteral("the document is empty");
    QJsonParseError error{};
    const QJsonDocument json = QJsonDocument::fromJson(document.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        return QStringLiteral("the document is not JSON (%1 at byte %2)").arg(error.errorString()).arg(error.offset);
    if (!json.isArray())
        return QStringLiteral("the document is not a JSON array of mappings");
    return message;
}

} // namespace

int VXCliExport(const QStringList &arguments)
{
    const QString cmd = QStringLiteral("export");
    VXCliArguments a;
    int status = VXCliUsage;
    if (!VXCliRead(cmd, arguments, {.maxPositional = 1}, &a, &status))
        return status;
    // The window reads (and so creates) the all-applications mapping at once; a fresh store
    // exports it too rather than nothing.
    VXMouseStoreMgr::mouseForApp(QString::fromLatin1(kAppNameAllKey));
    const QString document = VXSyncTool::getJSONStr();
    if (document.isEmpty())
        return VXCliFailure(cmd, QStringLiteral("the settings database cannot be read"));

    const QString path = a.positional.value(0, QStringLiteral("-"));
    VXCliOut().flush();
    QString problem;
    if (!VXFileWriter::write(path, document.toUtf8() + (path == QLatin1String("-") ? "\n" : ""), &problem))
        return VXCliFailure(cmd, path == QLatin1String("-") ? QStringLiteral("standard output cannot be written") : problem);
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
    if (!readDocument(a.positional.first(), &document, &problem))
        return VXCliFailure(cmd, problem + QStringLiteral("; nothing was changed"));

    if (const QString storeProblem = VXCliStoreProblem(); !storeProblem.isEmpty())
        return VXCliFailure(cmd, storeProblem);
    status = VXCliFailed;
    VXSyncTool::syncSchemeWithConfigContent(
        document, [&status] { status = VXCliSuccess; },
        [&](int, const QString &message) {
            if (const QString storeProblem = VXCliStoreProblem(); !storeProblem.isEmpty()) {
                VXCliFailure(cmd, storeProblem);
                return;
            }
            VXCliFailure(cmd, refusal(document, message) + QStringLiteral("; nothing was changed"));
        });
    return status;
}
