// vexlo-cloud-service: a small, real implementation of the Vexlo web service for tests and
// for trying sign-in and sync locally.
#include "CloudService.h"
#include "HttpFront.h"
#include "ServiceOptions.h"

#include <csignal>
#include <cstdio>
#include <thread>

int main(int argc, char **argv)
{
    ServiceOptions options;
    std::string error;
    if (!parseServiceOptions(argc, argv, &options, &error)) {
        std::fprintf(stderr, "vexlo-cloud-service: %s\n%s", error.c_str(),
                     error == serviceUsage() ? "" : serviceUsage().c_str());
        return 2;
    }
    // A closed output (a reader that went away) must not end the service.
    std::signal(SIGPIPE, SIG_IGN);
    CloudService service(options);
    if (!service.open(&error)) {
        std::fprintf(stderr, "vexlo-cloud-service: %s\n", error.c_str());
        return 1;
    }

    // SIGINT and SIGTERM end the server cleanly; a helper thread waits for them so that no
    // work happens inside a signal handler.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    ConnectionLimits limits;
    limits.workers = options.workers > 0 ? static_cast<size_t>(options.workers) : defaultWorkerCount();
    limits.perAddress = options.maxConnectionsPerAddress;
    limits.bodyMemoryBudget = static_cast<size_t>(options.bodyMemoryBudgetMB) * 1024 * 1024;
    HttpFront front(service, limits, options.trustedProxy);
    std::thread waiter([&] {
        int sig = 0;
        sigwait(&signals, &sig);
        front.stop();
    });
    const bool ok = front.run(options.host, options.port, &error);
    if (!ok) {
        std::fprintf(stderr, "vexlo-cloud-service: %s\n", error.c_str());
        // Wake the waiter so that it can be joined.
        pthread_kill(waiter.native_handle(), SIGTERM);
    }
    waiter.join();
    return ok ? 0 : 1;
}
