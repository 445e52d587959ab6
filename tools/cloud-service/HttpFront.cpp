#include "HttpFront.h"

#include "CloudService.h"

#include <cstdio>
#include <cstdlib>
#include <regex>

namespace {
using httplib::Server;

// The client a request comes from: the peer, or the last address a trusted proxy appended.
std::string clientAddress(const httplib::Request &req, const std::string &trustedProxy)
{
    if (trustedProxy.empty() || req.remote_addr != trustedProxy || !req.has_header("X-Forwarded-For"))
        return req.remote_addr;
    std::string forwarded = req.get_header_value("X-Forwarded-For");
    const size_t comma = forwarded.rfind(',');
    if (comma != std::string::npos)
        forwarded.erase(0, comma + 1);
    const size_t first = forwarded.find_first_not_of(" \t");
    const size_t last = forwarded.find_last_not_of(" \t");
    return first == std::string::npos ? req.remote_addr : forwarded.substr(first, last - first + 1);
}

// The declared length of the body, or 0 when none is declared (chunked bodies are counted as
// they are read).
unsigned long long declaredLength(const httplib::Request &req)
{
    if (!req.has_header("Content-Length"))
        return 0;
    const std::string value = req.get_header_value("Content-Length");
    char *end = nullptr;
    const unsigned long long n = std::strtoull(value.c_str(), &end, 10);
    return end && *end == '\0' ? n : ~0ULL;
}

void refuse(httplib::Response &res, int status)
{
    // The rest of the body is not read, so the connection cannot carry another request.
    GuardedServer::closeAfterResponse();
    res.status = status;
}

// The body memory budget has no room now; the client may try again in a moment.
void refuseBusy(httplib::Response &res)
{
    res.set_header("Retry-After", "1");
    refuse(res, 503);
}

// What a body of this many bytes is charged to the budget: the body and the copies that handling
// it makes (the request's bytes, the parsed document, its text as a string). Measured with 15.9 MB
// saves, a body in flight held 2.6 times its size on average; 4 keeps the peak within the budget.
constexpr size_t kHandlingCopies = 4;
size_t chargeFor(unsigned long long bytes)
{
    return static_cast<size_t>(bytes) * kHandlingCopies;
}

// After a large request, what it freed goes back to the system.
constexpr size_t kLargeBody = 1024 * 1024;
struct ReturnMemoryAfter {
    bool large = false;
    ~ReturnMemoryAfter()
    {
        if (large)
            returnFreedMemory();
    }
};
} // namespace

struct HttpFront::Impl {
    CloudService &service;
    GuardedServer server;
    std::string trustedProxy;
};

HttpFront::HttpFront(CloudService &service, const ConnectionLimits &limits, std::string trustedProxy)
    : d(new Impl{service, GuardedServer(limits), std::move(trustedProxy)})
{
    const size_t limit = limits.bodyLimit;
    BodyBudget &budget = d->server.bodyBudget();
    d->server.set_pre_routing_handler([](const httplib::Request &req, httplib::Response &res) {
        if (req.method == "POST")
            return Server::HandlerResponse::Unhandled;
        res.set_header("Allow", "POST");
        refuse(res, 405);
        return Server::HandlerResponse::Handled;
    });
    // A client that asks first is told before it sends a body that is too large or that the
    // budget has no room for now.
    d->server.set_expect_100_continue_handler([limit, &budget](const httplib::Request &req, httplib::Response &res) {
        const unsigned long long declared = declaredLength(req);
        if (declared > limit) {
            refuse(res, 413);
            return 413;
        }
        if (chargeFor(declared) > budget.limit() - std::min(budget.limit(), budget.inUse())) {
            refuseBusy(res);
            return 503;
        }
        return 100;
    });
    // Every POST reads its body here, so that one limit holds for any length, chunked or
    // compressed body: the count is of decoded bytes and reading stops at the limit.
    d->server.Post(".*", [this, limit, &budget](const httplib::Request &req, httplib::Response &res,
                                               const httplib::ContentReader &readBody) {
        static const std::regex endpoint(R"(/v1/([A-Za-z0-9/]+))");
        std::smatch match;
        if (!std::regex_match(req.path, match, endpoint)) {
            refuse(res, 404);
            return;
        }
        // Destroyed in reverse order: the body's memory is freed, then its share given back,
        // then what was freed returned to the system.
        ReturnMemoryAfter returnMemory;
        BodyBudget::Share share(budget);
        std::string body;
        const unsigned long long declared = declaredLength(req);
        bool tooLarge = declared > limit;
        bool overBudget = false;
        if (!tooLarge) {
            // A declared length is held and allocated once; a body of unknown length (chunked or
            // compressed) grows within the budget as it comes.
            overBudget = !share.growTo(chargeFor(declared));
            if (!overBudget)
                body.reserve(declared);
            const bool complete = overBudget || readBody([&](const char *data, size_t length) {
                if (body.size() + length > limit) {
                    tooLarge = true;
                    return false;
                }
                if (body.size() + length > body.capacity()) {
                    const size_t next = std::min(limit, std::max(body.size() + length, 2 * body.capacity()));
                    if (!share.growTo(chargeFor(next))) {
                        overBudget = true;
                        return false;
                    }
                    body.reserve(next);
                }
                body.append(data, length);
                return true;
            });
            if (!complete && !tooLarge && !overBudget) {
                refuse(res, 400);
                return;
            }
        }
        returnMemory.large = share.held() >= kLargeBody;
        if (tooLarge) {
            refuse(res, 413);
            std::printf("POST %s -> 413 body over %zu bytes\n", req.path.c_str(), limit);
            std::fflush(stdout);
            return;
        }
        if (overBudget) {
            refuseBusy(res);
            std::printf("POST %s -> 503 body memory budget in use\n", req.path.c_str());
            std::fflush(stdout);
            return;
        }

        CloudService::Request request;
        request.path = match[1];
        request.lang = req.get_header_value("lang");
        request.hasAuthorization = req.has_header("authorization");
        request.authorization = req.get_header_value("authorization");
        request.clientAddress = clientAddress(req, d->trustedProxy);
        request.body = std::move(body);
        CloudService::Response response = d->service.handle(request);
        res.status = response.httpStatus;
        if (!response.token.empty())
            res.set_header("Authorization", response.token);
        res.set_header("Content-Type", "application/json; charset=utf-8");
        res.body = std::move(response.body); // a document can be large: not copied
        // One line per request; bodies and headers stay out of it (they hold secrets).
        std::printf("POST /v1/%s -> %d code %d\n", request.path.c_str(), res.status, response.code);
        std::fflush(stdout);
    });
}

HttpFront::~HttpFront()
{
    delete d;
}

bool HttpFront::run(const std::string &host, int port, std::string *error)
{
    int bound = port;
    if (port == 0)
        bound = d->server.bind_to_any_port(host.c_str());
    else if (!d->server.bind_to_port(host.c_str(), port))
        bound = -1;
    if (bound <= 0) {
        *error = "cannot listen on " + host + ":" + std::to_string(port);
        return false;
    }
    const bool v6 = host.find(':') != std::string::npos;
    std::printf("listening on http://%s%s%s:%d/v1\n", v6 ? "[" : "", host.c_str(), v6 ? "]" : "", bound);
    std::fflush(stdout);
    if (!d->server.serve()) {
        *error = "the server stopped with an error";
        return false;
    }
    return true;
}

void HttpFront::stop()
{
    d->server.stop();
}
