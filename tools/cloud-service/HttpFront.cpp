#include "HttpFront.h"

#include "CloudService.h"

#include <httplib.h>

#include <cstdio>

struct HttpFront::Impl {
    CloudService &service;
    httplib::Server server;
};

HttpFront::HttpFront(CloudService &service) : d(new Impl{service, {}})
{
    // Large enough for a scheme of many application records, small enough to stay harmless.
    d->server.set_payload_max_length(16 * 1024 * 1024);
    d->server.Post(R"(/v1/([A-Za-z0-9/]+))", [this](const httplib::Request &req, httplib::Response &res) {
        CloudService::Request request;
        request.path = req.matches[1];
        request.lang = req.get_header_value("lang");
        request.hasAuthorization = req.has_header("authorization");
        request.authorization = req.get_header_value("authorization");
        request.body = req.body;
        const CloudService::Response response = d->service.handle(request);
        res.status = response.httpStatus;
        if (!response.token.empty())
            res.set_header("Authorization", response.token);
        res.set_content(response.body, "application/json; charset=utf-8");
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
    if (!d->server.listen_after_bind()) {
        *error = "the server stopped with an error";
        return false;
    }
    return true;
}

void HttpFront::stop()
{
    d->server.stop();
}
