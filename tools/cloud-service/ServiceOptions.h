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
};

// Fills the options from argv; false with a message in *error on bad or missing options.
bool parseServiceOptions(int argc, char **argv, ServiceOptions *options, std::string *error);
std::string serviceUsage();
