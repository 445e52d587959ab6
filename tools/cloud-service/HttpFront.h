#pragma once
// Binds the service to an HTTP server: POST <base>/v1/<endpoint path>.
#include "GuardedServer.h"

#include <string>

class CloudService;

// Listens on host:port (0 = a free port), prints "listening on http://host:port/v1" once
// bound, and serves until stop() is called from another thread. False with a message when
// the address cannot be bound.
class HttpFront
{
public:
    // trustedProxy: the address of a reverse proxy whose "X-Forwarded-For" names the client
    // (empty: the peer is the client).
    HttpFront(CloudService &service, const ConnectionLimits &limits, std::string trustedProxy = {});
    ~HttpFront();
    HttpFront(const HttpFront &) = delete;
    HttpFront &operator=(const HttpFront &) = delete;
    bool run(const std::string &host, int port, std::string *error);
    void stop();

private:
    struct Impl;
    Impl *d;
};
