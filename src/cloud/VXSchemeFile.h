#pragma once
// The settings scheme document of the cloud exchange kept in a file: what `vexlo-ctl export`
// and `import` and the window's "Export to file…" and "Import from file…" share. An import is
// applied by the same code and rules as a download, all or nothing.
#include <QString>

#include <functional>

namespace VXSchemeFile {

// Far above any real document (a few KiB per application), low enough to refuse a runaway file.
inline constexpr qint64 kMaxDocumentBytes = 16 * 1024 * 1024;

// The document of every stored mapping (the all-applications mapping made first when missing);
// empty when the database cannot be read.
QString exportDocument();
// Writes the document to path ("-" is standard output) as VXFileWriter does; false with the
// reason in *problem.
bool writeDocument(const QString &path, const QString &document, QString *problem);

// Reads a document: a regular file (or "-", standard input) of UTF-8 text up to
// kMaxDocumentBytes. False with a sentence naming the path and the reason in *problem. Safe
// on any thread.
bool readDocument(const QString &path, QString *text, QString *problem);

// Why the exchange refused a document, in words for a file rather than an account.
QString refusal(const QString &document, const QString &message);

// Why a change of the settings database cannot be made now (kept locked, cannot be opened),
// ending in "; nothing was changed"; empty when it can.
QString storeProblem();

// Applies a document that readDocument gave. done(true, {}) when every mapping was applied;
// done(false, reason ending in "; nothing was changed") otherwise, and the store is as it was.
void importDocument(const QString &document, const std::function<void(bool ok, const QString &problem)> &done);

} // namespace VXSchemeFile
