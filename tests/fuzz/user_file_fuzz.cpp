// The signed-in user file as the programs read it at start. Whatever it holds, reading gives a
// record or a refusal, and a record written back reads the same.
#include "FuzzSupport.h"
#include "store/VXUserInfoFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    vxfuzz::setUp();
    // Memory-backed when the machine has it: every write is synced to disk.
    static QTemporaryDir dir(QFile::exists(QStringLiteral("/dev/shm")) ? QStringLiteral("/dev/shm/vexlo-fuzz-XXXXXX")
                                                                        : QDir::tempPath() + QStringLiteral("/vexlo-fuzz-XXXXXX"));
    const QString path = dir.filePath(QStringLiteral("userinfo.archiver"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
    }
    VXUserInfoFileContent content;
    if (!VXUserInfoFile::read(path, &content))
        return 0;
    vxfuzz::check(VXUserInfoFile::write(path, content.nickName, content.email), "a record read cannot be written");
    VXUserInfoFileContent again;
    vxfuzz::check(VXUserInfoFile::read(path, &again), "a record written cannot be read");
    vxfuzz::check(again.nickName == content.nickName && again.email == content.email
                      && again.nickName.isNull() == content.nickName.isNull(),
                  "a record written reads differently");
    return 0;
}
