/*
 * Adapts one socket connection to httplib's Stream interface for a single request. read first
 * serves bytes the HttpConnection already holds and then pulls more through receiveMore, counting
 * everything in consumed_ against readLimit_. Every wait goes through poll, bounded by the request
 * deadline when reading and by writeTimeout_ when writing. Any read or write failure sets broken_;
 * read then always returns -1 and is_writable returns false, which lets the caller drop the
 * connection.
 */
#include "ConnectionStream.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace backoffice {

namespace {

// A deadline already past gives 0, so poll returns at once instead of seeing a negative timeout,
// which would mean wait forever.
int millisecondsUntil(HttpConnection::Time deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return static_cast<int>(std::max<int64_t>(0, left.count()));
}

// Retries when a signal interrupts poll; a timeout or any other error gives false.
bool waitFor(int fd, short events, int timeoutMs) {
    pollfd p{fd, events, 0};
    for (;;) {
        int n = ::poll(&p, 1, timeoutMs);
        if (n < 0 && errno == EINTR) continue;
        return n > 0;
    }
}

// For families other than IPv4 and IPv6, ip becomes empty and port is left as it was.
void describe(const sockaddr_storage& address, std::string& ip, int& port) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        auto* v4 = reinterpret_cast<const sockaddr_in*>(&address);
        ::inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
        port = ntohs(v4->sin_port);
    } else if (address.ss_family == AF_INET6) {
        auto* v6 = reinterpret_cast<const sockaddr_in6*>(&address);
        ::inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
        port = ntohs(v6->sin6_port);
    }
    ip = text;
}

}  // namespace

ConnectionStream::ConnectionStream(HttpConnection& connection, size_t readLimit, HttpConnection::Time deadline,
                                   std::chrono::milliseconds writeTimeout, bool limitIsBudget)
    : connection_(connection),
      readLimit_(readLimit),
      deadline_(deadline),
      writeTimeout_(writeTimeout),
      limitIsBudget_(limitIsBudget) {}

bool ConnectionStream::is_readable() const {
    // Bytes already buffered count as readable without touching the socket.
    return connection_.buffered() > 0 || waitFor(connection_.fd, POLLIN, millisecondsUntil(deadline_));
}

// A zero timeout makes this a check that never blocks.
bool ConnectionStream::is_writable() const { return !broken_ && waitFor(connection_.fd, POLLOUT, 0); }

// Returns false on deadline, peer close (recv of 0) or a hard error; EAGAIN and EINTR go back to
// poll.
bool ConnectionStream::receiveMore() {
    char chunk[65536];
    for (;;) {
        if (!waitFor(connection_.fd, POLLIN, millisecondsUntil(deadline_))) return false;
        ssize_t n = ::recv(connection_.fd, chunk, sizeof chunk, 0);
        if (n > 0) {
            connection_.dropConsumed();
            connection_.received.append(chunk, static_cast<size_t>(n));
            return true;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
        return false;
    }
}

ssize_t ConnectionStream::read(char* ptr, size_t size) {
    if (broken_) return -1;
    if (consumed_ >= readLimit_) {
        // The framing says the request ends here: an end of stream for the
        // reader, unless a chunked body is still going.
        if (!limitIsBudget_) return 0;
        // Both flags are set so that overBudget() tells an oversized chunked body apart from a
        // timeout or reset.
        overBudget_ = broken_ = true;
        return -1;
    }
    if (connection_.buffered() == 0 && !receiveMore()) {
        broken_ = true;
        return -1;
    }
    // Copies the smallest of three bounds: asked 4096, buffered 10000, 300 left under the limit
    // gives 300.
    size_t n = std::min({size, connection_.buffered(), readLimit_ - consumed_});
    std::memcpy(ptr, connection_.received.data() + connection_.readOffset, n);
    connection_.readOffset += n;
    consumed_ += n;
    return static_cast<ssize_t>(n);
}

ssize_t ConnectionStream::write(const char* ptr, size_t size) {
    size_t written = 0;
    // One deadline covers the whole write, not each send call.
    auto deadline = std::chrono::steady_clock::now() + writeTimeout_;
    while (written < size) {
        // MSG_NOSIGNAL makes a closed peer yield an error from send instead of raising SIGPIPE.
        ssize_t n = ::send(connection_.fd, ptr + written, size - written, MSG_NOSIGNAL);
        if (n > 0) {
            written += static_cast<size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            if (!waitFor(connection_.fd, POLLOUT, millisecondsUntil(deadline))) break;
        } else {
            break;
        }
    }
    // A partial write counts as a failure.
    if (written < size) {
        broken_ = true;
        return -1;
    }
    return static_cast<ssize_t>(written);
}

void ConnectionStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    // If getpeername fails, ip and port are left untouched.
    if (::getpeername(connection_.fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) describe(address, ip, port);
}

void ConnectionStream::get_local_ip_and_port(std::string& ip, int& port) const {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getsockname(connection_.fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) describe(address, ip, port);
}

}  // namespace backoffice
