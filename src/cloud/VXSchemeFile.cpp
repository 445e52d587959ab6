/*
 * Moves the settings document between the store and a file or standard stream. Export makes sure
 * the all-applications mapping exists, takes the document from VXSyncTool and writes it out.
 * Import runs the other way: readDocument checks size and encoding, then importDocument hands the
 * text to VXSyncTool and turns a failure into a reason that fits a file. Problems of the database
 * are asked for separately, so that they are not blamed on the document.
 */
#include "cloud/VXSchemeFile.h"

#include "cloud/VXSyncTool.h"
#include "model/VXActionKeys.h"
#include "store/VXMouseStoreMgr.h"
#include "store/VXStore.h"
#include "store/db/VXBusyWait.h"
#include "store/db/VXObjectStore.h"
#include "util/VXFileWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QStringDecoder>

#include <cstdio>

namespace VXSchemeFile {

QString exportDocument()
{
    // The window reads (and so creates) the all-applications mapping at once; a fresh store
    // exports it too rather than nothing.
    VXMouseStoreMgr::mouseForApp(QString::fromLatin1(kAppNameAllKey));
    return VXSyncTool::getJSONStr();
}

bool writeDocument(const QString &path, const QString &document, QString *problem)
{
    const bool toStdout = path == QLatin1String("-");
    QString reason;
    // Standard output gets a closing newline for the terminal; a file holds exactly the document's
    // bytes.
    if (VXFileWriter::write(path, document.toUtf8() + (toStdout ? "\n" : ""), &reason))
        return true;
    if (problem)
        *problem = toStdout ? QStringLiteral("standard output cannot be written") : reason;
    return false;
}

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
        // Checked before opening, because opening a named pipe without a writer would block. A
        // directory is refused here too.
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
    // Asks for one byte more than allowed, which tells a document of exactly 16777216 bytes, still
    // accepted, from a longer one. This needs no size in advance, which standard input cannot
    // give, and never holds more than that in memory.
    const QByteArray bytes = file.read(kMaxDocumentBytes + 1);
    if (bytes.size() > kMaxDocumentBytes) {
        *problem = QStringLiteral("%1 is larger than %2 MiB; no settings document is that large")
                       .arg(fromStdin ? QStringLiteral("standard input") : path)
                       .arg(kMaxDocumentBytes / 1024 / 1024);
        return false;
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    *text = decoder.decode(bytes);
    // The decoder's error state is known only after decoding, so *text has already been
    // overwritten when this returns false. Callers must go by the result and not by the text.
    if (decoder.hasError()) {
        *problem = QStringLiteral("the document is not UTF-8 text");
        return false;
    }
    return true;
}

// The checks go from the most basic fault upwards, and the first that applies replaces the
// message. `{}` is valid JSON but gives "not a JSON array of mappings"; an array keeps the message
// of the exchange.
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

QString storeProblem()
{
    const VXObjectStore &store = VXStore::defaultStore();
    const QString path = VXStore::databaseFilePath();
    // Asked before isPersistent(), so a store for which both tests apply is reported as locked,
    // not as one that cannot be opened.
    if (store.gaveUpWaiting())
        return QStringLiteral("the settings database %1 was kept locked by other programs for %2 s; nothing was changed")
            .arg(path)
            .arg(VXBusyWait::kLimitMs / 1000);
    if (!store.isPersistent())
        return QStringLiteral("the settings database %1 cannot be opened; nothing was changed").arg(path);
    return QString();
}

// VXCliImport returns the status that done sets through a reference to its local variable, so done
// has to run before this function returns.
void importDocument(const QString &document, const std::function<void(bool ok, const QString &problem)> &done)
{
    if (const QString problem = storeProblem(); !problem.isEmpty()) {
        done(false, problem);
        return;
    }
    VXSyncTool::syncSchemeWithConfigContent(
        document, [done] { done(true, QString()); },
        [document, done](int, const QString &message) {
            // The store may have given up waiting during the import itself, so it is asked again.
            // Its sentence already ends in "; nothing was changed", which is why only the refusal
            // below has that added.
            if (const QString problem = storeProblem(); !problem.isEmpty()) {
                done(false, problem);
                return;
            }
            done(false, refusal(document, message) + QStringLiteral("; nothing was changed"));
        });
}

} // namespace VXSchemeFile
