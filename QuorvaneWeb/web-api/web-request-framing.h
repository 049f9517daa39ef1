#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvane {

/// Finds where one HTTP/1.1 request ends in the bytes read from a connection so far, before anything else reads
/// it, and refuses it as soon as it passes a limit: too many header lines or header bytes, a request line that is
/// too long, or a body (sized or chunked) larger than allowed. Bytes are fed as they arrive; each byte is looked at
/// once, so a peer that sends one byte at a time costs no more than one that sends the whole request at once.
class WebRequestFraming {
public:
    struct Limits {
        /// Header lines after the request line, trailers of a chunked body included.
        std::size_t headerCount = 64;
        /// The request line and the header lines together, line ends included.
        std::size_t headBytes = 16 * 1024;
        std::size_t requestLineBytes = 8 * 1024;
        /// The body's content, whether sized by Content-Length or sent in chunks.
        std::size_t bodyBytes = 64 * 1024;
        /// Chunk sizes, extensions and line ends of a chunked body, beside its content.
        std::size_t chunkFramingBytes = 8 * 1024;
    };

    enum class State { Incomplete, Complete, Refused };

    explicit WebRequestFraming(Limits limits);

    /// Takes the connection's buffered bytes, of which the first `scanned()` were fed before and are unchanged.
    State feed(std::string_view bytes);

    [[nodiscard]] State state() const { return m_state; }
    /// Bytes of the whole request, once complete.
    [[nodiscard]] std::size_t length() const { return m_position; }
    /// The HTTP status that refuses the request, once refused.
    [[nodiscard]] int refusalStatus() const { return m_refusalStatus; }
    /// The path of the request line, once it was read; for shaping a refusal.
    [[nodiscard]] const std::string &path() const { return m_path; }

private:
    enum class Stage { RequestLine, Headers, FixedBody, ChunkSize, ChunkData, ChunkDataEnd, Trailers };

    State refuse(int status);
    /// One complete line (without its line end) of the head or the trailers.
    bool takeHeadLine(std::string_view line);
    bool takeRequestLine(std::string_view line);
    bool endHead();
    bool takeChunkSize(std::string_view line);

    Limits m_limits;
    State m_state = State::Incomplete;
    Stage m_stage = Stage::RequestLine;
    int m_refusalStatus = 0;
    /// How far the bytes were looked at.
    std::size_t m_position = 0;
    /// Where the line being read starts.
    std::size_t m_lineStart = 0;
    std::size_t m_headerCount = 0;
    std::size_t m_headBytes = 0;
    std::size_t m_bodyRemaining = 0;
    std::size_t m_bodyBytes = 0;
    std::size_t m_chunkFramingBytes = 0;
    bool m_isChunked = false;
    bool m_hasContentLength = false;
    std::size_t m_contentLength = 0;
    std::string m_path {};
};

} // namespace quorvane
