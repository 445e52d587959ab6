#pragma once
// Writes whole files so that a failure never costs the file that was there before.
//
// - A regular file (or a new one) is written to a temporary file beside it, flushed to disk and
//   renamed over it; every write, the sync and the close are checked. The earlier file keeps
//   its mode (and, for root, its owner).
// - A symbolic link stays: the file it leads to is replaced (a dangling link creates its target).
// - A FIFO or a character device is written into as a stream, never replaced.
// - "-", /dev/stdout, /dev/stderr and /dev/fd/N (/proc/self/fd/N) are the process's own open
//   descriptors, written in place.
// Folders, block devices and sockets are refused. Past the file-size limit a write fails
// (EFBIG) rather than ending the process.
#include <QByteArray>
#include <QString>

namespace VXFileWriter {

// True when all of data has been written (and, for a file, synced and in place). Otherwise
// false with a sentence naming the path and the reason in *error ("/x cannot be written: No
// space left on device"), and the file at path is as it was (a stream may have received part).
bool write(const QString &path, const QByteArray &data, QString *error = nullptr);

} // namespace VXFileWriter
