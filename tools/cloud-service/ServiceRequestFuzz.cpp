#include "ServiceRequestFuzz.h"

#include "RequestFraming.h"

#include <cstdlib>
#include <string_view>

namespace {
void check(bool holds)
{
    if (!holds)
        std::abort();
}
} // namespace

int vxFuzzServiceRequest(const uint8_t *data, size_t size)
{
    const std::string_view received(reinterpret_cast<const char *>(data), size);
    const long end = findHeadEnd(received, 0);
    check(end <= static_cast<long>(size));
    // Scanning in two steps, as bytes arrive, finds the same end.
    if (size > 1) {
        const size_t split = size / 2;
        const long first = findHeadEnd(received.substr(0, split), 0);
        if (first > 0)
            check(first == end);
        else if (first == 0)
            check(findHeadEnd(received, split >= 3 ? split - 3 : 0) == end);
    }
    if (end <= 0)
        return 0;

    const std::string_view head = received.substr(0, static_cast<size_t>(end));
    const RequestHead checked = checkRequestHead(head);
    if (checked.status != 0) {
        check(checked.status >= 400 && checked.status < 600 && !checked.reason.empty());
        return 0;
    }
    // An accepted head holds none of the bytes that parsers disagree on.
    check(head.find('\0') == std::string_view::npos);
    if (checked.body != RequestHead::Body::Chunked)
        return 0;

    // The chunked body gives the same verdict fed whole or a byte at a time.
    const std::string_view body = received.substr(head.size());
    ChunkedFraming whole, bytewise;
    const long taken = whole.feed(body.data(), body.size());
    check(taken >= -1 && taken <= static_cast<long>(body.size()));
    long takenBytewise = 0;
    for (const char c : body) {
        const long n = bytewise.feed(&c, 1);
        if (n < 0) {
            takenBytewise = -1;
            break;
        }
        takenBytewise += n;
        if (n == 0)
            break;
    }
    check(taken == takenBytewise && whole.complete() == bytewise.complete() && whole.failed() == bytewise.failed());
    // A body that ended takes no more bytes.
    if (whole.complete()) {
        const char more = 'x';
        check(whole.feed(&more, 1) == 0);
    }
    return 0;
}
