#pragma once
// The framing rules of HTTP/1.1 for a server. Where a proxy in front and this service could
// read the bounds of a request differently (two lengths, a length and chunks, a bare CR or LF, a
// folded or oddly named header line, a malformed chunk size), the request is refused and the
// connection closed instead of guessed at: a guess is how one request hides another.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct RequestHead {
    enum class Body { None, Length, Chunked };

    int status = 0;       // 0: acceptable; otherwise the status to refuse it with
    std::string reason;   // why it was refused, for the log (never a header's value)
    Body body = Body::None;
    uint64_t length = 0;  // of a Body::Length body
};

// Lines longer than these are refused (414, 431): the HTTP library stops at the same sizes.
constexpr size_t kMaxRequestLine = 8192;
constexpr size_t kMaxFieldLine = 8192;

// Scans received bytes for the end of the request head (the empty line after the header
// section), starting at `from` (bytes before it were scanned already; 0 at first). Returns the
// offset just past the empty line, 0 while more bytes are needed, or -1 once the bytes break
// the line framing (a CR not followed by LF or an LF not preceded by CR).
long findHeadEnd(std::string_view received, size_t from);

// Checks a request line and header section; `head` ends with the empty line.
RequestHead checkRequestHead(std::string_view head);

// Follows a chunked body as its bytes go by, holding them to the grammar exactly: hexadecimal
// sizes only (no sign, prefix or space before the digits), CRLF after every size line and after
// every chunk's data, no control characters in extensions or trailer lines.
class ChunkedFraming
{
public:
    // The number of the given bytes that belong to the body (fewer than size once it ended), or
    // -1 when they break its framing.
    long feed(const char *data, size_t size);
    bool complete() const { return m_state == State::Done; }
    bool failed() const { return m_state == State::Failed; }

private:
    enum class State { Size, ExtensionStart, Extension, SizeLf, Data, DataCr, DataLf, TrailerStart, Trailer, TrailerLf, EndLf, Done, Failed };
    bool step(unsigned char c);

    State m_state = State::Size;
    uint64_t m_size = 0;      // of the chunk being read
    int m_digits = 0;
    size_t m_lineLength = 0;  // of the current size or trailer line
};
