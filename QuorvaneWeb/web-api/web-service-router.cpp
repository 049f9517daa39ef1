/*
 * Runs one request through httplib without a socket: answer() wraps the bytes in an in-memory
 * stream, process_request parses and routes them, and whatever it writes is collected and
 * returned.
 */
#include "web-service-router.h"

namespace quorvane {

namespace {

/// A request already read whole, and the bytes of its answer.
class RequestInMemory final : public httplib::Stream {
public:
    explicit RequestInMemory(std::string_view request)
        : m_request(request)
    {
    }

    [[nodiscard]] bool is_readable() const override { return true; }
    [[nodiscard]] bool is_writable() const override { return true; }

    ssize_t read(char *bytes, size_t size) override
    {
        // Once everything has been handed out the count is 0, which reads as the end of the
        // stream.
        const std::size_t count = std::min(size, m_request.size() - m_read);
        std::copy_n(m_request.data() + m_read, count, bytes);
        m_read += count;
        return static_cast<ssize_t>(count);
    }

    ssize_t write(const char *bytes, size_t size) override
    {
        m_answer.append(bytes, size);
        return static_cast<ssize_t>(size);
    }

    void get_remote_ip_and_port(std::string &ip, int &port) const override
    {
        ip = "127.0.0.1";
        port = 0;
    }

    void get_local_ip_and_port(std::string &ip, int &port) const override
    {
        ip = "127.0.0.1";
        port = 0;
    }

    [[nodiscard]] socket_t socket() const override { return INVALID_SOCKET; }

    [[nodiscard]] std::string takeAnswer() { return std::move(m_answer); }

private:
    // This is a view, so the caller's bytes must stay alive until answer() returns.
    std::string_view m_request;
    std::size_t m_read = 0;
    std::string m_answer {};
};

} // namespace

WebServiceListener::Reply WebServiceRouter::answer(std::string_view request)
{
    RequestInMemory stream(request);
    bool isClosed = false;
    const bool isAnswered = process_request(stream, false, isClosed, nullptr);
    // Either sign ends the connection: the library asked for it, or it reported that the request
    // was not processed.
    return {stream.takeAnswer(), isClosed || !isAnswered};
}

} // namespace quorvane
