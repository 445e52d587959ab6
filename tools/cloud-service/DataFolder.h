#pragma once
// The service's data folder: only its owner may enter it or read what it holds, whatever the
// umask the service was started with, and by default it keeps the key of the recovery codes.
#include <string>

namespace DataFolder {

// Makes the folder (mode 0700) when missing, narrows an existing one and the service's files in
// it to the owner, and sets the process umask to 077 so that every file the service or SQLite
// creates later (database, journals, outbox) is 0600. False with a message on failure.
bool prepare(const std::string &dir, std::string *error);

// The key file (32 random bytes as hex, mode 0600): read when it exists; otherwise made when
// mayCreate is set, else an error. False with a message on failure.
bool loadKey(const std::string &path, bool mayCreate, std::string *key, std::string *error);

} // namespace DataFolder
