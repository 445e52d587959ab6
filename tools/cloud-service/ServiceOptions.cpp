/*
 * Turns the command line into a ServiceOptions and holds the usage text. Arguments are read left
 * to right as name and value pairs, each value going straight into the caller's struct; after the
 * last pair the combination is checked for one of two modes, migrating or serving. A failure
 * returns false with a message in *error, and options read before it stay set, so the struct is
 * complete only after true. The help request takes the same path, with the usage text as its
 * message.
 */
#include "ServiceOptions.h"

#include <cstdlib>

std::string serviceUsage()
{
    // main() compares the error message with this text to avoid printing the usage twice, so each
    // call must return the same string. The defaults named here repeat the initialisers in
    // ServiceOptions.h and have to change with them.
    return "usage: vexlo-cloud-service --port PORT --data DIR [--host ADDRESS]\n"
           "                           [--driver-version X.Y.Z] [--download-url URL]\n"
           "                           [--version-date DATE] [--version-type TYPE]\n"
           "                           [--workers N] [--max-connections-per-address N]\n"
           "                           [--trusted-proxy ADDRESS]\n"
           "                           [--body-memory-budget MB]\n"
           "                           [--database postgresql://…] [--database-connections N]\n"
           "                           [--secret-key-file PATH]\n"
           "       vexlo-cloud-service --data DIR --migrate-to postgresql://…\n"
           "PORT 0 picks a free port; the address listened on is printed on standard output.\n"
           "--workers: connections served at once (default: sized for the machine).\n"
           "--trusted-proxy: a reverse proxy whose X-Forwarded-For header names the client.\n"
           "--body-memory-budget: memory the request bodies in flight may take together\n"
           "  (default 256 MiB); a request beyond it is refused with 503.\n"
           "--database: a PostgreSQL address (URI or libpq connection string) instead of\n"
           "  DIR/service.sqlite; several nodes may share it.\n"
           "--secret-key-file: the key of the recovery codes (default DIR/secret.key); the same\n"
           "  file on every node of one database.\n"
           "--migrate-to: copies DIR's SQLite data into an empty PostgreSQL database and exits.\n";
}

namespace {
// Leaves *out untouched on failure, so the default survives. As 0 is refused, the automatic worker
// count can be had only by leaving --workers out.
bool parseCount(const std::string &name, const std::string &value, int *out, std::string *error)
{
    char *end = nullptr;
    const long n = std::strtol(value.c_str(), &end, 10);
    // strtol stops at the first character it cannot use, so "12x" leaves end at "x" and is
    // refused. An empty value leaves *end at the terminator and needs its own test. A number too
    // large for long comes back as LONG_MAX and fails the upper bound.
    if (value.empty() || *end || n < 1 || n > 100000) {
        *error = name + " needs a number from 1 to 100000";
        return false;
    }
    *out = static_cast<int>(n);
    return true;
}
} // namespace

bool parseServiceOptions(int argc, char **argv, ServiceOptions *options, std::string *error)
{
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        // Tested before the value check because help is the one option that stands alone.
        if (name == "--help" || name == "-h") {
            *error = serviceUsage();
            return false;
        }
        // Runs before the name is looked up, so an unknown option in last place is reported as
        // missing its value.
        if (i + 1 >= argc) {
            *error = "missing value for " + name;
            return false;
        }
        // Steps past the value, so the loop's own ++i lands on the next name. The value is taken
        // as it is, even with leading dashes, and a repeated option overwrites the earlier one.
        const std::string value = argv[++i];
        if (name == "--port") {
            // Not parseCount(), since 0 is a valid port here.
            char *end = nullptr;
            const long port = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end || port < 0 || port > 65535) {
                *error = "--port needs a number from 0 to 65535";
                return false;
            }
            options->port = static_cast<int>(port);
        } else if (name == "--data") {
            options->dataDir = value;
        } else if (name == "--host") {
            options->host = value;
        } else if (name == "--driver-version") {
            options->driverVersion = value;
        } else if (name == "--download-url") {
            options->downloadUrl = value;
        } else if (name == "--version-date") {
            options->versionDate = value;
        } else if (name == "--version-type") {
            options->versionType = value;
        } else if (name == "--workers") {
            if (!parseCount(name, value, &options->workers, error))
                return false;
        } else if (name == "--max-connections-per-address") {
            if (!parseCount(name, value, &options->maxConnectionsPerAddress, error))
                return false;
        } else if (name == "--body-memory-budget") {
            if (!parseCount(name, value, &options->bodyMemoryBudgetMB, error))
                return false;
        } else if (name == "--trusted-proxy") {
            options->trustedProxy = value;
        } else if (name == "--database") {
            options->database = value;
        } else if (name == "--database-connections") {
            if (!parseCount(name, value, &options->databaseConnections, error))
                return false;
        } else if (name == "--secret-key-file") {
            options->secretKeyFile = value;
        } else if (name == "--migrate-to") {
            options->migrateTo = value;
        } else {
            *error = "unknown option " + name;
            return false;
        }
    }
    if (!options->migrateTo.empty()) {
        if (options->dataDir.empty() || !options->database.empty()) {
            *error = "--migrate-to needs --data (the folder of the SQLite database) and no --database";
            return false;
        }
        return true;
    }
    // The parser stores only 0 to 65535, so a negative port can only be the initial -1, meaning
    // that --port was not given.
    if (options->port < 0 || options->dataDir.empty()) {
        *error = "--port and --data are required";
        return false;
    }
    return true;
}
