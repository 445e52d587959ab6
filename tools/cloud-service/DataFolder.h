#pragma once
// The service's data folder: only its owner may enter it or read what it holds, whatever the
// umask the service was started with, and it keeps the service's secret key.
#include <string>

namespace DataFolder {

// Makes the folder (mode 0700) when missing, narrows an existing one and the service's files in
// it to the owner, and sets the process umask to 077 so that every file the service or SQLite
// creates later (database, journals, outbox) is 0600. Reads the secret key from "secret.key",
// making it (0600, 32 random bytes as hex) on first start. False with a message on failure.
bool prepare(const std::string &dir, std::string *secretKey, std::string *error);

} // namespace DataFolder
