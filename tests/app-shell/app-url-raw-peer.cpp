// A peer of the app's URL hand-off socket that speaks its wire format without any of the app's checks, so that a
// test can play a process of another user (started through setpriv):
//   listen <path>        binds the socket, open to everyone, prints "listening", then one line per connection,
//                        "connection bytes=<n>", with what the connection sent, until it is killed;
//   send <path> <url>…   sends one batch and prints the answer: "answer=ack", "answer=refused" or "answer=none".

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Long enough for any peer of a test, short enough that a peer waiting for an answer never holds a test up.
constexpr int readTimeoutMilliseconds = 3000;

bool makeAddress(const char *path, sockaddr_un &address)
{
    address = {};
    address.sun_family = AF_UNIX;
    if (std::strlen(path) >= sizeof address.sun_path)
        return false;
    std::strcpy(address.sun_path, path);
    return true;
}

/// Reads until the other end closes or stays silent for the timeout; the number of bytes read.
std::size_t drain(int descriptor, std::string *into = nullptr, std::size_t limit = SIZE_MAX)
{
    std::size_t total = 0;
    char chunk[4096];
    for (;;) {
        pollfd wait {descriptor, POLLIN, 0};
        if (::poll(&wait, 1, readTimeoutMilliseconds) <= 0)
            return total;
        const ssize_t count = ::read(descriptor, chunk, sizeof chunk);
        if (count <= 0)
            return total;
        total += static_cast<std::size_t>(count);
        if (into)
            into->append(chunk, static_cast<std::size_t>(count));
        if (total >= limit)
            return total;
    }
}

int listenOn(const char *path)
{
    sockaddr_un address;
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (!makeAddress(path, address) || ::bind(listening, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || ::chmod(path, 0777) != 0 || ::listen(listening, 16) != 0) {
        std::printf("listen failed: %s\n", std::strerror(errno));
        return 2;
    }
    std::printf("listening\n");
    std::fflush(stdout);
    for (;;) {
        const int connection = ::accept(listening, nullptr, nullptr);
        if (connection < 0)
            continue;
        std::printf("connection bytes=%zu\n", drain(connection));
        std::fflush(stdout);
        ::close(connection);
    }
}

int sendBatch(const char *path, int count, char **urls)
{
    sockaddr_un address;
    const int connection = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (!makeAddress(path, address)
        || ::connect(connection, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        std::printf("connect failed: %s\n", std::strerror(errno));
        return 2;
    }
    std::string batch;
    const auto append = [&batch](const char *text, std::uint32_t length) {
        const std::uint32_t wire = htonl(length);
        batch.append(reinterpret_cast<const char *>(&wire), sizeof wire);
        batch.append(text, length);
    };
    for (int index = 0; index < count; ++index)
        append(urls[index], static_cast<std::uint32_t>(std::strlen(urls[index])));
    append("", 0);
    static_cast<void>(::send(connection, batch.data(), batch.size(), MSG_NOSIGNAL));
    std::string answer;
    drain(connection, &answer, 1);
    std::printf("answer=%s\n", answer.empty() ? "none" : answer[0] == '\x06' ? "ack" : "refused");
    ::close(connection);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc >= 3 && std::strcmp(argv[1], "listen") == 0)
        return listenOn(argv[2]);
    if (argc >= 3 && std::strcmp(argv[1], "send") == 0)
        return sendBatch(argv[2], argc - 3, argv + 3);
    std::fputs("usage: app-url-raw-peer listen <path> | send <path> <url>…\n", stderr);
    return 64;
}
