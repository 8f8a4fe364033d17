/*
 * Test HTTP collector on a loopback port. The constructor binds a port the system picks and
 * listens; takeRequest accepts one connection and reads until the headers and their Content-Length
 * body are in; answer sends a bodiless reply and closes. The accepted connection stays in
 * connection_ between takeRequest and answer, so the client's request stays unanswered until the
 * test calls answer. Each wait is bounded by the system tests' guard time.
 */
#include "tests/support/StalledCollector.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "tests/platform/system/SystemTestSupport.h"

namespace {

// The guard in milliseconds for poll: kGuard's count is multiplied by 1000, so it is read as
// seconds.
constexpr int kGuardMilliseconds = static_cast<int>(system_testing::kGuard.count() * 1000);

bool readable(int fd) {
    pollfd wanted{fd, POLLIN, 0};
    // True only when poll reports the descriptor readable before the guard runs out; a timeout or
    // an error gives false.
    return ::poll(&wanted, 1, kGuardMilliseconds) == 1;
}

// The Content-Length of a request's headers; 0 without one.
std::size_t contentLength(const std::string& headers) {
    const std::string name = "content-length:";
    std::string lower = headers;
    // The name is matched in a lower-cased copy so that any case matches; the number is then
    // parsed from the original text at the same offset, since lowering keeps the length.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::size_t at = lower.find(name);
    return at == std::string::npos ? 0 : std::strtoul(headers.c_str() + at + name.size(), nullptr, 10);
}

}  // namespace

StalledCollector::StalledCollector() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // Port 0 in the zeroed address lets the system choose a free port; getsockname then reads back
    // which one.
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 4) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error(std::string("cannot listen on 127.0.0.1: ") + std::strerror(errno));
    }
    port_ = ntohs(address.sin_port);
}

StalledCollector::~StalledCollector() {
    if (connection_ >= 0) ::close(connection_);
    if (listener_ >= 0) ::close(listener_);
}

std::string StalledCollector::endpoint() const { return "http://127.0.0.1:" + std::to_string(port_) + "/mp/collect"; }

std::string StalledCollector::takeRequest() {
    // No connection within the guard gives an empty request.
    if (!readable(listener_)) return {};
    connection_ = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    std::string request;
    char buffer[4096];
    while (readable(connection_)) {
        const ssize_t got = ::recv(connection_, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        request.append(buffer, static_cast<std::size_t>(got));
        const std::size_t headersEnd = request.find("\r\n\r\n");
        // Stops once the blank line that ends the headers is in and the body after it has
        // Content-Length bytes. For example, headers ending at offset 100 with Content-Length 20
        // need 100 + 4 + 20 = 124 bytes.
        if (headersEnd != std::string::npos && request.size() >= headersEnd + 4 + contentLength(request)) break;
    }
    return request;
}

void StalledCollector::answer(int status) {
    const std::string reply = "HTTP/1.1 " + std::to_string(status) + " Test\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    ::send(connection_, reply.data(), reply.size(), MSG_NOSIGNAL);
    ::close(connection_);
    connection_ = -1;
}
