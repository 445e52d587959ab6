/*
 * Reads and writes the small JSON user file. read() empties the result first and fills it only
 * once the whole file has parsed as an object, while write() builds a new object and hands the
 * bytes to VXFileWriter.
 */
#include "store/VXUserInfoFile.h"

#include "util/VXFileWriter.h"
#include "util/VXLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace VXUserInfoFile {

namespace {
// A string value, or null for a missing or non-string one.
QString stringOrNull(const QJsonObject &o, const char *key)
{
    // A missing key gives an undefined value, which is not a string, so it ends up null like a
    // number would.
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isString() ? v.toString() : QString();
}
// The file is small; anything much larger is not ours.
constexpr qint64 kMaxFileSize = 1 << 20;
} // namespace

bool read(const QString &path, VXUserInfoFileContent *content)
{
    *content = VXUserInfoFileContent();
    QFile f(path);
    if (!f.exists())
        return false;
    // The limit is 1048576 bytes, and a file of exactly that size is still read. A missing file
    // has already returned without a log line.
    if (f.size() > kMaxFileSize || !f.open(QIODevice::ReadOnly)) {
        VXLog(VXLogStore, "user file %@ cannot be read", path);
        return false;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        VXLog(VXLogStore, "user file %@ is not readable as a user file", path);
        return false;
    }
    const QJsonObject o = doc.object();
    content->nickName = stringOrNull(o, "kNickName");
    content->email = stringOrNull(o, "kEmail");
    content->legacyToken = stringOrNull(o, "kToken");
    return true;
}

bool write(const QString &path, const QString &nickName, const QString &email, QString *error)
{
    // Starts from an empty object, not from the file's present content, so other keys in it,
    // "kToken" included, are gone after a write.
    QJsonObject o;
    if (!nickName.isNull())
        o.insert(QStringLiteral("kNickName"), nickName);
    if (!email.isNull())
        o.insert(QStringLiteral("kEmail"), email);
    // The result is not checked, as a folder that could not be made shows up as a failed write
    // below.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString problem;
    if (!VXFileWriter::write(path, QJsonDocument(o).toJson(QJsonDocument::Compact), &problem)) {
        VXLog(VXLogStore, "user file: %@", problem);
        if (error)
            *error = problem;
        return false;
    }
    return true;
}

} // namespace VXUserInfoFile
