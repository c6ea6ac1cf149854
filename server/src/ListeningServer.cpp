/*
 * Serves HTTP from an epoll loop on one thread plus a pool of workers, and reuses the request
 * processing of the httplib server it extends. The loop thread accepts sockets, reads into each
 * connection's buffer and keeps the connection in waiting_ until a full head, and any
 * stated-length body, has arrived. It then queues the connection in ready_, where a worker answers
 * one or more requests and returns it through returned_ and the eventfd. A connection has one
 * holder at a time (waiting_, ready_, a worker or returned_), and only the loop thread touches
 * epoll and waiting_.
 */
#include "ListeningServer.h"

#include "ConnectionStream.h"
#include "HttpSupport.h"
#include "RequestHead.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace backoffice {

namespace {

using SteadyClock = std::chrono::steady_clock;

// Room for the chunk sizes and line ends around a chunked body's data.
constexpr size_t kChunkFramingAllowance = 64 * 1024;
// What a connection that was answered and shut may still send before it is
// closed outright.
constexpr size_t kMaxDrainBytes = 16 * 1024 * 1024;

// Points a worker at the stream of the request it is processing, so currentBodyTooLarge can be
// asked from inside handlers; it is null outside process_request.
thread_local const ConnectionStream* currentStream = nullptr;

void setNonBlocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

}  // namespace

ListeningServer::~ListeningServer() { shutdown(); }

// Calls listen again on the already listening socket to change its backlog; returns false when
// there is no socket.
bool ListeningServer::widenBacklog(int backlog) {
    socket_t sock = svr_sock_;
    if (sock == INVALID_SOCKET) return false;
    return ::listen(sock, backlog) == 0;
}

bool ListeningServer::currentBodyTooLarge() { return currentStream && currentStream->overBudget(); }

void ListeningServer::serve() {
    int listener = svr_sock_;
    if (listener == INVALID_SOCKET) return;
    setNonBlocking(listener);
    epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
    wakeup_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = listener;
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, listener, &event);
    event.data.fd = wakeup_;
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, wakeup_, &event);
    // Workers start before the loop does and block on workAvailable_ until ready_ holds a
    // connection.
    for (size_t i = 0; i < limits_.workerThreads; ++i) workers_.emplace_back([this] { workerLoop(); });
    serving_ = true;

    epoll_event events[256];
    while (!stopping_) {
        // The timeout bounds how late an expired connection is closed.
        int n = ::epoll_wait(epoll_, events, 256, 100);
        for (int i = 0; i < n; ++i) {
            int fd = events[i].data.fd;
            if (fd == listener) {
                acceptConnections();
            } else if (fd == wakeup_) {
                uint64_t count;
                // The eventfd is drained fully, so level-triggered epoll does not report the same
                // wakeups again.
                while (::read(wakeup_, &count, sizeof count) > 0) {
                }
                takeBackReturned();
            } else {
                receive(fd);
            }
        }
        // Runs after every wait, including one that timed out after 100 ms, so expiries are
        // checked even with no traffic.
        closeExpired();
    }

    {
        // Notifying under the lock means a worker that has just tested stopping_ and is about to
        // wait still gets the wakeup.
        std::lock_guard<std::mutex> lock(mutex_);
        workAvailable_.notify_all();
    }
    // Each worker finishes its current answer before it joins, and only then are the queued
    // connections closed, since until then a worker may still hand one back.
    for (auto& worker : workers_) worker.join();
    workers_.clear();
    for (auto& entry : waiting_) ::close(entry.first);
    waiting_.clear();
    for (auto& connection : ready_) ::close(connection->fd);
    ready_.clear();
    for (auto& connection : returned_) ::close(connection->fd);
    returned_.clear();
    ::close(epoll_);
    ::close(wakeup_);
    epoll_ = wakeup_ = -1;
    ::close(listener);
    svr_sock_ = INVALID_SOCKET;
    serving_ = false;
}

void ListeningServer::shutdown() {
    stopping_ = true;
    // Writing the eventfd wakes epoll_wait at once instead of after the timeout; when there is no
    // eventfd yet, the flag alone is seen at the loop's next check.
    if (wakeup_ >= 0) {
        uint64_t one = 1;
        (void)!::write(wakeup_, &one, sizeof one);
    }
}

void ListeningServer::acceptConnections() {
    for (;;) {
        int fd = ::accept4(svr_sock_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            // Accepts in a loop until the queue is empty, since one readiness event can stand for
            // many pending connections.
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return;  // EAGAIN, or out of descriptors: retried on the next event
        }
        // Over the limit, a connection is accepted and closed at once, which keeps the kernel's
        // queue moving.
        if (openConnections_ >= limits_.maxConnections) {
            ::close(fd);
            continue;
        }
        ++openConnections_;
        int on = 1;
        // Replies are small and written in pieces; without this, delayed
        // acknowledgements add some 40 ms to every keep-alive request.
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        auto connection = std::make_unique<HttpConnection>();
        connection->fd = fd;
        // idleSince starts the keep-alive timer, while requestStart stays empty until bytes
        // arrive.
        connection->idleSince = SteadyClock::now();
        watch(std::move(connection));
    }
}

void ListeningServer::watch(std::unique_ptr<HttpConnection> connection) {
    // A handed-back connection with pipelined bytes gets its request clock started, so the request
    // timeout covers those bytes.
    if (connection->buffered() > 0 && !connection->requestStart) connection->requestStart = SteadyClock::now();
    // A complete request skips epoll and goes straight to a worker; a draining connection is
    // always watched, as it only waits to be closed.
    if (!connection->drainUntil && readyForWorker(*connection)) {
        std::lock_guard<std::mutex> lock(mutex_);
        ready_.push_back(std::move(connection));
        workAvailable_.notify_one();
        return;
    }
    epoll_event event{};
    event.events = EPOLLIN | EPOLLRDHUP;
    event.data.fd = connection->fd;
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, connection->fd, &event);
    int fd = connection->fd;
    waiting_[fd] = std::move(connection);
}

void ListeningServer::receive(int fd) {
    auto it = waiting_.find(fd);
    if (it == waiting_.end()) return;
    HttpConnection& connection = *it->second;
    char chunk[16384];
    for (;;) {
        ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        // After hangUp, incoming bytes are counted and thrown away; once kMaxDrainBytes is
        // reached, the connection is handled as closed.
        if (n > 0 && connection.drainUntil) {
            // Enough to let an answered client read its answer; one that
            // keeps sending is not worth more of this thread.
            connection.drained += static_cast<size_t>(n);
            if (connection.drained < kMaxDrainBytes) continue;
            n = 0;
        }
        if (n > 0) {
            // Consumed bytes are dropped before appending, so the buffer holds only unanswered
            // data.
            connection.dropConsumed();
            connection.received.append(chunk, static_cast<size_t>(n));
            if (!connection.requestStart) connection.requestStart = SteadyClock::now();
            // Reading stops once a request is complete, and later bytes wait in the socket.
            if (readyForWorker(connection)) break;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        // Closed by the client or failed.
        auto closing = std::move(it->second);
        waiting_.erase(it);
        ::epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
        closeConnection(std::move(closing));
        return;
    }
    auto ready = std::move(it->second);
    waiting_.erase(it);
    ::epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
    std::lock_guard<std::mutex> lock(mutex_);
    ready_.push_back(std::move(ready));
    workAvailable_.notify_one();
}

// True means a worker should take the connection now, either to answer it or to refuse it; a head
// longer than maxHeadBytes, complete or not, counts as ready so that it is refused.
bool ListeningServer::readyForWorker(const HttpConnection& connection) const {
    auto pending = connection.pending();
    auto headLength = RequestHead::completeLength(pending);
    if (!headLength) return pending.size() > limits_.maxHeadBytes;  // answered as too large
    if (*headLength > limits_.maxHeadBytes) return true;
    auto head = RequestHead::parse(pending.substr(0, *headLength));
    // A body of stated length is awaited here too, so that a slow sender
    // holds no worker; one over the limit is refused without reading it.
    if (head.valid() && head.body() == RequestHead::Body::Length && head.contentLength() <= limits_.maxBodyBytes) {
        // For example, a 300-byte head with Content-Length 1000 waits until 1300 bytes are
        // buffered; chunked bodies go to a worker at once and are read there.
        return pending.size() >= *headLength + head.contentLength();
    }
    return true;
}

void ListeningServer::closeExpired() {
    auto now = SteadyClock::now();
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        const HttpConnection& connection = *it->second;
        // A draining connection expires at drainUntil, one in mid-request after requestTimeout
        // from its first byte, and an idle one after keepAliveTimeout.
        bool expired = connection.drainUntil     ? now >= *connection.drainUntil
                       : connection.requestStart ? now - *connection.requestStart >= limits_.requestTimeout
                                               : now - connection.idleSince >= limits_.keepAliveTimeout;
        if (!expired) {
            ++it;
            continue;
        }
        ::epoll_ctl(epoll_, EPOLL_CTL_DEL, it->first, nullptr);
        auto closing = std::move(it->second);
        it = waiting_.erase(it);
        closeConnection(std::move(closing));
    }
}

void ListeningServer::closeConnection(std::unique_ptr<HttpConnection> connection) {
    ::close(connection->fd);
    // Each close frees one slot for acceptConnections.
    --openConnections_;
}

void ListeningServer::takeBackReturned() {
    std::vector<std::unique_ptr<HttpConnection>> returned;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Swapping keeps the lock short; watch then runs without it and takes the lock itself only
        // to queue ready connections.
        returned.swap(returned_);
    }
    for (auto& connection : returned) watch(std::move(connection));
}

void ListeningServer::workerLoop() {
    for (;;) {
        std::unique_ptr<HttpConnection> connection;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // On stop, a worker quits even if connections remain queued; serve closes those.
            workAvailable_.wait(lock, [this] { return stopping_ || !ready_.empty(); });
            if (stopping_) return;
            connection = std::move(ready_.front());
            ready_.pop_front();
        }
        answer(std::move(connection));
    }
}

void ListeningServer::sendErrorAndClose(std::unique_ptr<HttpConnection> connection, int status,
                                        const std::string& message) {
    // Status 413 is sent with code 1005, and every other status with code 1001 and the reason
    // phrase Bad Request.
    std::string code = status == 413 ? "1005" : "1001";
    std::string body = HttpSupport::errorBody(code, message).dump();
    std::string reply = "HTTP/1.1 " + std::to_string(status) + (status == 413 ? " Payload Too Large" : " Bad Request") +
                        "\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: " +
                        std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    // The stream gets a zero read budget and is used only to write the reply within writeTimeout.
    ConnectionStream stream(*connection, 0, SteadyClock::now(), limits_.writeTimeout, false);
    stream.write(reply.data(), reply.size());
    hangUp(std::move(connection));
}

// Shutting only the write side ends the reply stream while reads go on, so the client can read the
// whole answer; the loop thread then drains the connection for two seconds before closing it.
void ListeningServer::hangUp(std::unique_ptr<HttpConnection> connection) {
    ::shutdown(connection->fd, SHUT_WR);
    connection->received.clear();
    connection->readOffset = 0;
    connection->drainUntil = SteadyClock::now() + std::chrono::seconds(2);
    handBack(std::move(connection));
}

void ListeningServer::handBack(std::unique_ptr<HttpConnection> connection) {
    std::lock_guard<std::mutex> lock(mutex_);
    returned_.push_back(std::move(connection));
    // The eventfd write wakes the loop, which takes the connection back through takeBackReturned.
    uint64_t one = 1;
    (void)!::write(wakeup_, &one, sizeof one);
}

void ListeningServer::answer(std::unique_ptr<HttpConnection> connection) {
    for (;;) {
        auto pending = connection->pending();
        auto headLength = RequestHead::completeLength(pending);
        if (!headLength || *headLength > limits_.maxHeadBytes) {
            return sendErrorAndClose(std::move(connection), 400, "请求头过大");
        }
        auto head = RequestHead::parse(pending.substr(0, *headLength));
        if (!head.valid()) return sendErrorAndClose(std::move(connection), head.errorStatus(), head.errorMessage());
        if (head.contentLength() > limits_.maxBodyBytes) {
            return sendErrorAndClose(std::move(connection), 413, "请求体过大");
        }
        bool chunked = head.body() == RequestHead::Body::Chunked;
        // A chunked body has no stated size, so its budget is the body limit plus room for the
        // chunk framing.
        size_t bodyLimit = chunked ? limits_.maxBodyBytes + kChunkFramingAllowance
                                   : static_cast<size_t>(head.contentLength());
        // The deadline counts from the request's first byte, so time spent buffering in the loop
        // counts against requestTimeout.
        auto deadline = connection->requestStart.value_or(SteadyClock::now()) + limits_.requestTimeout;
        ConnectionStream stream(*connection, *headLength + bodyLimit, deadline, limits_.writeTimeout, chunked);

        connection->requestsServed++;
        // The request that reaches keepAliveMaxCount is processed as the last one, and the
        // connection is closed after it.
        bool lastAllowed = connection->requestsServed >= limits_.keepAliveMaxCount;
        bool closedByClient = false;
        currentStream = &stream;
        bool ok = process_request(stream, lastAllowed, closedByClient, nullptr);
        currentStream = nullptr;

        // A chunked body may have been left partly unread (a reply sent
        // before reading it); the connection cannot carry another request.
        bool bodyFullyRead = chunked ? false : stream.consumed() == *headLength + bodyLimit;
        // Any of these ends the connection: failed processing, a close asked for, the last allowed
        // request, a broken stream, a chunked or not fully read body, or shutdown.
        if (!ok || closedByClient || lastAllowed || stream.broken() || !bodyFullyRead || stopping_) {
            return hangUp(std::move(connection));
        }
        // Dropping the answered request's bytes leaves only pipelined data in the buffer.
        connection->dropConsumed();
        connection->idleSince = SteadyClock::now();
        connection->requestStart.reset();
        if (connection->buffered() > 0) connection->requestStart = SteadyClock::now();
        // Pipelined requests already here are answered in order, at once.
        auto next = RequestHead::completeLength(connection->pending());
        // Another complete request already buffered is answered on this worker at once; otherwise
        // the connection goes back to the loop to wait for more bytes.
        if (next && readyForWorker(*connection)) continue;
        return handBack(std::move(connection));
    }
}

}  // namespace backoffice
