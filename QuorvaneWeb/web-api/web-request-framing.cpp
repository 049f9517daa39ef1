/*
 * Walks a request's bytes through stages: request line, headers, then either a sized body or
 * chunks and trailers. feed finds each line end, checks the running totals and hands the line to
 * the method for its stage, which picks the next stage or ends the walk as Complete or Refused.
 * Those methods return false for both endings, so feed then just returns the state. No view of the
 * bytes is kept between calls, only offsets into them, so the caller passes the same buffer grown
 * longer, not the new bytes alone.
 */
#include "web-request-framing.h"

#include <algorithm>
#include <cctype>

namespace quorvane {

namespace {

constexpr int badRequest = 400;
constexpr int contentTooLarge = 413;
constexpr int uriTooLong = 414;
constexpr int headerFieldsTooLarge = 431;
constexpr int notImplemented = 501;

std::string_view trimmed(std::string_view text)
{
    const auto isBlank = [](char character) { return character == ' ' || character == '\t'; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool isNamed(std::string_view name, std::string_view expected)
{
    // Only `name` is folded to lower case, so `expected` must already be in lower case.
    return std::equal(name.begin(), name.end(), expected.begin(), expected.end(),
        [](char left, char right) { return std::tolower(static_cast<unsigned char>(left)) == right; });
}

} // namespace

WebRequestFraming::WebRequestFraming(Limits limits)
    : m_limits(limits)
{
}

WebRequestFraming::State WebRequestFraming::refuse(int status)
{
    m_refusalStatus = status;
    m_state = State::Refused;
    return m_state;
}

WebRequestFraming::State WebRequestFraming::feed(std::string_view bytes)
{
    // Complete and Refused are final. Bytes that follow a complete request are left unread, beyond
    // length().
    while (m_state == State::Incomplete && m_position < bytes.size()) {
        if (m_stage == Stage::FixedBody || m_stage == Stage::ChunkData) {
            // Content is skipped by count and not searched for line ends, since it may hold
            // newlines of its own.
            const std::size_t taken = std::min(m_bodyRemaining, bytes.size() - m_position);
            m_position += taken;
            m_bodyRemaining -= taken;
            if (m_bodyRemaining == 0) {
                if (m_stage == Stage::FixedBody)
                    m_state = State::Complete;
                m_stage = Stage::ChunkDataEnd;
                m_lineStart = m_position;
            }
            continue;
        }

        const std::size_t lineEnd = bytes.find('\n', m_position);
        // Measured from the line's start, not from where this call resumed: a request line that
        // arrives as 6000 and then 3000 bytes counts as 9000 and passes the default limit of 8192.
        const std::size_t partLength = (lineEnd == std::string_view::npos ? bytes.size() : lineEnd + 1) - m_lineStart;
        // A line still open counts against the limits already, so an endless line is refused while it arrives.
        switch (m_stage) {
        case Stage::RequestLine:
            if (partLength > m_limits.requestLineBytes)
                return refuse(uriTooLong);
            break;
        case Stage::Headers:
        case Stage::Trailers:
            if (m_headBytes + partLength > m_limits.headBytes)
                return refuse(headerFieldsTooLarge);
            break;
        default:
            // Bounds the cost of many tiny chunks. A one-byte chunk takes 5 framing bytes with
            // CRLF line ends, so the default 8192 is used up after 1638 of them, long before the
            // content limit.
            if (m_chunkFramingBytes + partLength > m_limits.chunkFramingBytes)
                return refuse(contentTooLarge);
            break;
        }
        if (lineEnd == std::string_view::npos) {
            // The next call searches only new bytes, while m_lineStart still marks the open line's
            // beginning.
            m_position = bytes.size();
            break;
        }

        std::string_view line = bytes.substr(m_lineStart, lineEnd - m_lineStart);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        m_position = lineEnd + 1;
        m_lineStart = m_position;
        switch (m_stage) {
        case Stage::RequestLine:
            m_headBytes += partLength;
            if (!takeRequestLine(line))
                return m_state;
            break;
        case Stage::Headers:
        case Stage::Trailers:
            m_headBytes += partLength;
            if (!takeHeadLine(line))
                return m_state;
            break;
        case Stage::ChunkSize:
            m_chunkFramingBytes += partLength;
            if (!takeChunkSize(line))
                return m_state;
            break;
        case Stage::ChunkDataEnd:
            m_chunkFramingBytes += partLength;
            // Anything before this line end means the chunk's data did not match its stated size.
            if (!line.empty())
                return refuse(badRequest);
            m_stage = Stage::ChunkSize;
            break;
        default:
            break;
        }
    }
    return m_state;
}

bool WebRequestFraming::takeRequestLine(std::string_view line)
{
    const std::size_t methodEnd = line.find(' ');
    // For "GET /a?x=1 HTTP/1.1" the blanks are at 3 and 10, the target is "/a?x=1" and the path
    // kept is "/a". A missing second blank gives npos and is refused.
    const std::size_t targetEnd = methodEnd == std::string_view::npos ? methodEnd : line.find(' ', methodEnd + 1);
    if (methodEnd == 0 || targetEnd == std::string_view::npos) {
        refuse(badRequest);
        return false;
    }
    const std::string_view target = line.substr(methodEnd + 1, targetEnd - methodEnd - 1);
    m_path = std::string(target.substr(0, target.find('?')));
    m_stage = Stage::Headers;
    return true;
}

bool WebRequestFraming::takeHeadLine(std::string_view line)
{
    if (line.empty()) {
        // An empty line after the trailers ends the request; after the headers, endHead decides
        // whether a body follows.
        if (m_stage == Stage::Trailers) {
            m_state = State::Complete;
            return false;
        }
        return endHead();
    }
    // The count runs on from headers into trailers; with the default of 64, the 65th line is
    // refused.
    if (++m_headerCount > m_limits.headerCount) {
        refuse(headerFieldsTooLarge);
        return false;
    }
    const std::size_t colon = line.find(':');
    // A folded line or a name with blanks could be read as another header by whatever reads the request next.
    if (colon == std::string_view::npos || colon == 0 || line.front() == ' ' || line.front() == '\t'
        || line[colon - 1] == ' ' || line[colon - 1] == '\t') {
        refuse(badRequest);
        return false;
    }
    // Trailers are checked for form only, so a Content-Length among them cannot change where the
    // body ends.
    if (m_stage == Stage::Trailers)
        return true;
    const std::string_view name = line.substr(0, colon);
    const std::string_view value = trimmed(line.substr(colon + 1));
    if (isNamed(name, "content-length")) {
        // Eighteen digits stay below 10^18, so the sum below fits 64 bits. Signs and lists such as
        // "5, 5" fail the digit test.
        if (value.empty() || value.size() > 18
            || !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            refuse(badRequest);
            return false;
        }
        std::size_t length = 0;
        for (const char digit : value)
            length = length * 10 + static_cast<std::size_t>(digit - '0');
        // Repeated headers must agree: 5 and 5 pass, 5 and 6 are refused.
        if (m_hasContentLength && length != m_contentLength) {
            refuse(badRequest);
            return false;
        }
        m_hasContentLength = true;
        m_contentLength = length;
    } else if (isNamed(name, "transfer-encoding")) {
        // Only chunked alone is understood; anything else would leave the body's end unknown.
        if (m_isChunked || !isNamed(value, "chunked")) {
            refuse(m_isChunked ? badRequest : notImplemented);
            return false;
        }
        m_isChunked = true;
    }
    return true;
}

bool WebRequestFraming::endHead()
{
    // Two readers could pick different headers and disagree about where the body ends.
    if (m_isChunked && m_hasContentLength) {
        refuse(badRequest);
        return false;
    }
    if (m_isChunked) {
        m_stage = Stage::ChunkSize;
        return true;
    }
    if (m_contentLength > m_limits.bodyBytes) {
        refuse(contentTooLarge);
        return false;
    }
    // Also covers a request without Content-Length. It must complete here, because feed's loop
    // does not run again until more bytes arrive.
    if (m_contentLength == 0) {
        m_state = State::Complete;
        return false;
    }
    m_stage = Stage::FixedBody;
    m_bodyRemaining = m_contentLength;
    return true;
}

bool WebRequestFraming::takeChunkSize(std::string_view line)
{
    const std::string_view digits = trimmed(line.substr(0, line.find(';')));
    // Eight hex digits fit even a 32-bit unsigned long, and the digit test keeps out signs and the
    // 0x prefix that stoul would accept.
    if (digits.empty() || digits.size() > 8 || !std::all_of(digits.begin(), digits.end(), [](char c) {
            return std::isxdigit(static_cast<unsigned char>(c));
        })) {
        refuse(badRequest);
        return false;
    }
    const std::size_t size = std::stoul(std::string(digits), nullptr, 16);
    if (size == 0) {
        m_stage = Stage::Trailers;
        return true;
    }
    // Checked on the announced size, before the data arrives. With the default 65536, two chunks
    // of 8000 (hex) just fit and one more byte is refused.
    if (m_bodyBytes + size > m_limits.bodyBytes) {
        refuse(contentTooLarge);
        return false;
    }
    m_bodyBytes += size;
    m_bodyRemaining = size;
    m_stage = Stage::ChunkData;
    return true;
}

} // namespace quorvane
