/*
 * Restricts the data folder to its owner and reads or creates the key file with POSIX calls. The
 * umask that prepare sets is process-wide, so prepare belongs before any code that creates files
 * there. loadKey then passes an existing file to readKey and a missing one, if allowed, to
 * makeKey. On failure *key keeps its old value.
 */
#include "DataFolder.h"

#include "PasswordHash.h"

#include <QDir>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace DataFolder {
namespace {

constexpr int kKeyHexLength = 64;

std::string failure(const std::string &what, const std::string &path)
{
    return what + " " + path + ": " + std::strerror(errno);
}

bool readKey(const std::string &path, std::string *key, std::string *error)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        *error = failure("cannot read", path);
        return false;
    }
    // Two spare bytes take a line end and expose a longer text: 65 digits and a newline leave 65
    // characters, which are refused, not cut to 64.
    char text[kKeyHexLength + 2] = {};
    const ssize_t n = ::read(fd, text, sizeof text);
    ::close(fd);
    std::string value(text, n > 0 ? static_cast<size_t>(n) : 0);
    while (!value.empty() && (value.back() == '\n' || value.back() == '\r'))
        value.pop_back();
    if (value.size() != kKeyHexLength || value.find_first_not_of("0123456789abcdef") != std::string::npos) {
        *error = path + " does not hold a key; move it away to make a new one (pending recovery codes are lost)";
        return false;
    }
    *key = value;
    return true;
}

bool makeKey(const std::string &path, std::string *key, std::string *error)
{
    const std::string value = PasswordHash::randomHex(kKeyHexLength / 2);
    if (value.empty()) {
        *error = "no random source for the secret key";
        return false;
    }
    // O_EXCL keeps an existing key from being overwritten. If another process created the file
    // after the check in loadKey, its key is read instead.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return errno == EEXIST ? readKey(path, key, error) : (*error = failure("cannot create", path), false);
    const std::string line = value + "\n";
    // A short write counts as failure, and fsync puts the key on disk before a caller uses it.
    const bool ok = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) && ::fsync(fd) == 0;
    ::close(fd);
    // A partial file left behind would be refused by readKey at the next start.
    if (!ok) {
        *error = failure("cannot write", path);
        ::unlink(path.c_str());
        return false;
    }
    *key = value;
    return true;
}

} // namespace

bool prepare(const std::string &dir, std::string *error)
{
    ::umask(077);
    if (!QDir().mkpath(QString::fromStdString(dir))) {
        *error = "cannot create " + dir;
        return false;
    }
    if (::chmod(dir.c_str(), 0700) != 0) {
        *error = failure("cannot restrict", dir);
        return false;
    }
    // Files of an earlier start may have been made under a wider umask.
    for (const char *name : {"service.sqlite", "service.sqlite-wal", "service.sqlite-shm",
                             "service.sqlite-journal", "outbox.txt", "secret.key"}) {
        const std::string path = dir + "/" + name;
        struct stat st{};
        // Missing files and symbolic links are skipped; mode 0644 gives 044 under the mask and
        // becomes 0600, while 0400 stays.
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077) != 0
            && ::chmod(path.c_str(), 0600) != 0) {
            *error = failure("cannot restrict", path);
            return false;
        }
    }
    return true;
}

bool loadKey(const std::string &path, bool mayCreate, std::string *key, std::string *error)
{
    // Without mayCreate, a missing file ends in readKey's open error.
    if (::access(path.c_str(), F_OK) == 0 || !mayCreate)
        return readKey(path, key, error);
    return makeKey(path, key, error);
}

} // namespace DataFolder
