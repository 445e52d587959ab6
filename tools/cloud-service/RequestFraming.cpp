/*
 * Decides where an HTTP/1 request ends and refuses forms that two parsers could read differently.
 * findHeadEnd locates the blank line; checkRequestHead takes exactly the bytes up to it and
 * returns either a refusal status with a reason or the kind of body that follows. For a chunked
 * body, ChunkedFraming is fed the next bytes in order, in pieces of any size, and tells how many
 * belong to that body. The head check keeps nothing between calls, while a ChunkedFraming
 * remembers its place in one body, and feed never leaves the done or failed state.
 */
#include "RequestFraming.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

bool isTchar(unsigned char c)
{
    static constexpr std::string_view extra = "!#$%&'*+-.^_`|~";
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')
        || extra.find(static_cast<char>(c)) != std::string_view::npos;
}

// A byte a header value may hold: visible ASCII, space, tab or obs-text. NUL, CR, LF and the other
// control characters are what different parsers cut, drop or keep differently.
bool isFieldValueByte(unsigned char c)
{
    return c == '\t' || (c >= 0x20 && c != 0x7f);
}

bool isToken(std::string_view s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return isTchar(static_cast<unsigned char>(c)); });
}

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

RequestHead refused(int status, std::string reason)
{
    RequestHead r;
    r.status = status;
    r.reason = std::move(reason);
    return r;
}

// The methods the HTTP library parses; any other would be answered without its body being read.
bool isKnownMethod(std::string_view method)
{
    static constexpr std::array<std::string_view, 10> known = {"GET",     "HEAD",    "POST",  "PUT",   "DELETE",
                                                                "CONNECT", "OPTIONS", "TRACE", "PATCH", "PRI"};
    return std::find(known.begin(), known.end(), method) != known.end();
}

// Takes digits only: an empty text, a sign or a list such as "5, 5" is refused, and out then stays
// untouched.
bool parseDecimal(std::string_view digits, uint64_t *out)
{
    if (digits.empty())
        return false;
    uint64_t n = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return false;
        const uint64_t d = static_cast<uint64_t>(c - '0');
        // Tested before multiplying, since unsigned overflow wraps silently. With n at
        // 1844674407370955161, a 5 reaches exactly UINT64_MAX and passes, while a 6 lowers the
        // bound to 1844674407370955160 and is refused.
        if (n > (UINT64_MAX - d) / 10)
            return false;
        n = n * 10 + d;
    }
    *out = n;
    return true;
}

} // namespace

// Returns the length of the head including its blank line, 0 while more bytes are needed, or -1 at
// a bare CR or LF. A caller may resume at from, as the tests look back before it, but a CR that
// ended the earlier bytes is judged only if the scan starts at or before it.
long findHeadEnd(std::string_view received, size_t from)
{
    for (size_t i = from; i < received.size(); ++i) {
        const char c = received[i];
        if (c == '\n' && (i == 0 || received[i - 1] != '\r'))
            return -1;
        if (c == '\r' && i + 1 < received.size() && received[i + 1] != '\n')
            return -1;
        if (c == '\n' && i >= 3 && received.substr(i - 3, 4) == "\r\n\r\n")
            return static_cast<long>(i + 1);
    }
    return 0;
}

RequestHead checkRequestHead(std::string_view head)
{
    // Bytes after the blank line make the two lengths differ, so the view must stop exactly where
    // the head does.
    if (findHeadEnd(head, 0) != static_cast<long>(head.size()))
        return refused(400, "bare CR or LF, or no end of the header section");

    // Lines without their CRLF; the last one is the empty line that ends the head.
    std::vector<std::string_view> lines;
    for (size_t start = 0; start < head.size();) {
        const size_t end = head.find("\r\n", start);
        lines.push_back(head.substr(start, end - start));
        start = end + 2;
    }
    lines.pop_back();
    if (lines.empty())
        return refused(400, "no request line");

    // method SP request-target SP HTTP-version, single spaces.
    const std::string_view line = lines.front();
    if (line.size() + 2 > kMaxRequestLine)
        return refused(414, "request line too long");
    // In "GET / HTTP/1.1" the spaces are at 3 and 5. Without a first space the second search is
    // skipped, because npos + 1 would wrap to 0. A third space, as left by a doubled one, is
    // refused.
    const size_t sp1 = line.find(' ');
    const size_t sp2 = sp1 == std::string_view::npos ? sp1 : line.find(' ', sp1 + 1);
    if (sp2 == std::string_view::npos || line.find(' ', sp2 + 1) != std::string_view::npos)
        return refused(400, "malformed request line");
    const std::string_view method = line.substr(0, sp1);
    const std::string_view target = line.substr(sp1 + 1, sp2 - sp1 - 1);
    const std::string_view version = line.substr(sp2 + 1);
    if (!isToken(method))
        return refused(400, "malformed method");
    // Bytes from 0x80 up fail whether char is signed or not: as negatives they miss the lower
    // bound, as positives the upper.
    if (target.empty() || !std::all_of(target.begin(), target.end(), [](char c) { return c > 0x20 && c < 0x7f; }))
        return refused(400, "malformed request target");
    // The shape is checked before the number, so "HTTP/2.0" gets 505 while "http/1.1" is malformed
    // and gets 400.
    if (version.size() != 8 || version.substr(0, 5) != "HTTP/" || version[6] != '.' || version[5] < '0'
        || version[5] > '9' || version[7] < '0' || version[7] > '9')
        return refused(400, "malformed HTTP version");
    if (version != "HTTP/1.1" && version != "HTTP/1.0")
        return refused(505, "HTTP version not supported");
    if (!isKnownMethod(method))
        return refused(501, "method not implemented");

    int lengthFields = 0;
    int encodingFields = 0;
    std::string_view lengthValue, encodingValue;
    std::vector<std::string_view> codings; // of every Transfer-Encoding field, in order
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::string_view field = lines[i];
        if (field.size() + 2 > kMaxFieldLine)
            return refused(431, "header line too long");
        // No field is empty here, since an empty line would have ended the head earlier, so
        // front() has a character to read.
        if (field.front() == ' ' || field.front() == '\t')
            return refused(400, "folded header line or whitespace before a header");
        const size_t colon = field.find(':');
        if (colon == std::string_view::npos)
            return refused(400, "header line without a colon");
        const std::string_view name = field.substr(0, colon);
        if (!isToken(name))
            return refused(400, "malformed header name (whitespace before the colon?)");
        const std::string_view value = field.substr(colon + 1);
        if (!std::all_of(value.begin(), value.end(), [](char c) { return isFieldValueByte(static_cast<unsigned char>(c)); }))
            return refused(400, "control character in a header value");
        if (equalsIgnoringCase(name, "Content-Length")) {
            ++lengthFields;
            lengthValue = trimmed(value);
        } else if (equalsIgnoringCase(name, "Transfer-Encoding")) {
            ++encodingFields;
            encodingValue = trimmed(value);
            // For " gzip, chunked" the comma at 5 yields "gzip"; the next search finds none, so
            // the end at 14 is used and yields "chunked". Empty list elements are dropped, but
            // encodingValue keeps them for the exact comparison below.
            for (size_t start = 0; start <= value.size();) {
                const size_t comma = std::min(value.find(',', start), value.size());
                if (const std::string_view coding = trimmed(value.substr(start, comma - start)); !coding.empty())
                    codings.push_back(coding);
                start = comma + 1;
            }
        }
    }

    RequestHead result;
    if (encodingFields > 0) {
        if (lengthFields > 0)
            return refused(400, "both Content-Length and Transfer-Encoding");
        if (version == "HTTP/1.0")
            return refused(400, "Transfer-Encoding in an HTTP/1.0 request");
        const auto isChunked = [](std::string_view c) { return equalsIgnoringCase(c, "chunked"); };
        // Without chunked exactly once and last, the body's length cannot be known.
        if (codings.empty() || !isChunked(codings.back()) || std::count_if(codings.begin(), codings.end(), isChunked) > 1)
            return refused(400, "Transfer-Encoding without chunked last, or chunked twice");
        // "gzip, chunked" gets this far and is answered 501, while "chunked, gzip" was already
        // refused with 400.
        if (codings.size() > 1)
            return refused(501, "transfer coding not implemented");
        // The HTTP library reads the first field alone, as the exact word.
        if (encodingFields > 1 || !isChunked(encodingValue))
            return refused(400, "Transfer-Encoding other than one plain \"chunked\"");
        result.body = RequestHead::Body::Chunked;
    } else if (lengthFields > 1) {
        return refused(400, "more than one Content-Length");
    } else if (lengthFields == 1) {
        if (!parseDecimal(lengthValue, &result.length))
            return refused(400, "malformed Content-Length");
        result.body = result.length > 0 ? RequestHead::Body::Length : RequestHead::Body::None;
    }
    return result;
}

// Returns how many bytes belong to the body; fewer than size means that the body ended and the
// rest is what follows it. -1 marks a framing error, and later calls with data return it again.
long ChunkedFraming::feed(const char *data, size_t size)
{
    size_t i = 0;
    while (i < size && m_state != State::Done) {
        if (m_state == State::Data) {
            // The data itself is opaque: skip over it in one step.
            const size_t n = static_cast<size_t>(std::min<uint64_t>(m_size, size - i));
            // m_size counts the bytes still due, so a chunk may span several calls. It is back at
            // 0 when the next size line begins, which step relies on, as it only multiplies and
            // adds.
            m_size -= n;
            i += n;
            if (m_size == 0)
                m_state = State::DataCr;
            continue;
        }
        if (!step(static_cast<unsigned char>(data[i]))) {
            m_state = State::Failed;
            return -1;
        }
        ++i;
    }
    return static_cast<long>(i);
}

// Takes one framing byte and moves the state. On false, feed overwrites the state with Failed,
// which is why some cases may set the next state before testing the byte.
bool ChunkedFraming::step(unsigned char c)
{
    // A size or trailer line has no business being long; this also bounds the work per line.
    constexpr size_t kMaxLine = 4096;
    if (++m_lineLength > kMaxLine)
        return false;
    switch (m_state) {
    case State::Size: {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit >= 0) {
            // 15 hexadecimal digits are more than any body this service takes.
            if (++m_digits > 15)
                return false;
            // "1a" gives 1, then 1 * 16 + 10 = 26. Fifteen digits stay below 2 to the power of 60,
            // so this cannot overflow.
            m_size = m_size * 16 + static_cast<uint64_t>(digit);
            return true;
        }
        if (m_digits == 0)
            return false;
        // The byte that ended the digits is not used up yet, so the next case judges it.
        m_state = State::ExtensionStart;
        [[fallthrough]];
    }
    case State::ExtensionStart:
        // Whitespace after the size is allowed only before an extension.
        if (c == ' ' || c == '\t')
            return true;
        if (c == ';') {
            m_state = State::Extension;
            return true;
        }
        if (c == '\r') {
            m_state = State::SizeLf;
            return true;
        }
        return false;
    case State::Extension:
        if (c == '\r') {
            m_state = State::SizeLf;
            return true;
        }
        return isFieldValueByte(c);
    case State::SizeLf:
        if (c != '\n')
            return false;
        m_lineLength = 0;
        m_digits = 0;
        // A size of 0 marks the last chunk: trailers or the closing blank line follow, not data.
        m_state = m_size == 0 ? State::TrailerStart : State::Data;
        return true;
    case State::DataCr:
        m_state = State::DataLf;
        return c == '\r';
    case State::DataLf:
        m_lineLength = 0;
        m_state = State::Size;
        return c == '\n';
    case State::TrailerStart:
        if (c == '\r') {
            m_state = State::EndLf;
            return true;
        }
        m_state = State::Trailer;
        return isTchar(c); // no folded trailer lines
    case State::Trailer:
        if (c == '\r') {
            m_state = State::TrailerLf;
            return true;
        }
        return isFieldValueByte(c);
    case State::TrailerLf:
        m_lineLength = 0;
        m_state = State::TrailerStart;
        return c == '\n';
    case State::EndLf:
        m_state = State::Done;
        return c == '\n';
    // feed never hands Data or Done to step; Failed arrives when feed is called again and must
    // fail again.
    case State::Data:
    case State::Done:
    case State::Failed:
        break;
    }
    return false;
}
