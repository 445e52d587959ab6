#pragma once
// The user file "userinfo.archiver": a UTF-8 JSON object
//
//   { "kNickName": "<nickname>", "kEmail": "<e-mail address>" }
//
// Each key is left out when its field is null (never set); an empty string is kept as such.
// Values that are not strings read as null and other keys are ignored. "kToken" (the token)
// only occurs in files of earlier versions: it is read, never written. The file is replaced
// atomically (a temporary file renamed over it), so a crash leaves the old or the new file.
#include <QString>

struct VXUserInfoFileContent {
    QString nickName;
    QString email;
    QString legacyToken; // "kToken" of an earlier version's file, null when absent
};

namespace VXUserInfoFile {

// False (and empty content) when the file is missing or cannot be read as such a file.
bool read(const QString &path, VXUserInfoFileContent *content);
// False when the file cannot be written, with the reason in *error; the previous file is then
// left as it was.
bool write(const QString &path, const QString &nickName, const QString &email, QString *error = nullptr);

} // namespace VXUserInfoFile
