#pragma once
// The command line of the reference service.
#include <string>

struct ServiceOptions {
    std::string host = "127.0.0.1";
    int port = -1; // 0 picks a free port
    std::string dataDir;
    // The current driver release that "driver/version" reports.
    std::string driverVersion = "1.0.2";
    std::string downloadUrl = "https://www.vexlo.com/download";
    std::string versionDate = "2024-06-01";
    std::string versionType = "mac_zr420s";
    // Connections: 0 workers sizes the pool for the machine.
    int workers = 0;
    int maxConnectionsPerAddress = 64;
    // The request bodies in flight together may take this much memory (MiB).
    int bodyMemoryBudgetMB = 256;
    // A reverse proxy at this address names the client in "X-Forwarded-For".
    std::string trustedProxy;
    // Storage: empty for the SQLite file in the data folder, else a PostgreSQL address
    // ("postgresql://…" or a libpq connection string) shared by every node.
    std::string database;
    int databaseConnections = 8; // per node, PostgreSQL only
    // The key of the recovery codes; every node of one database needs the same (default: in the
    // data folder).
    std::string secretKeyFile;
    // Copy the data folder's SQLite database into this PostgreSQL database and exit.
    std::string migrateTo;
};

// Fills the options from argv; false with a message in *error on bad or missing options.
bool parseServiceOptions(int argc, char **argv, ServiceOptions *options, std::string *error);
std::string serviceUsage();
