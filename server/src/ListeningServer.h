#pragma once

#include "HttpConnection.h"

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace backoffice {

struct ListeningLimits {
    size_t workerThreads = 256;
    size_t maxConnections = 1000;
    size_t maxBodyBytes = 1024 * 1024;
    size_t maxHeadBytes = 16 * 1024;
    size_t keepAliveMaxCount = 10000;
    std::chrono::seconds keepAliveTimeout{5};
    std::chrono::seconds requestTimeout{10};
    std::chrono::seconds writeTimeout{10};
};

// httplib::Server's routing and replies under a connection model of our
// own. The packaged library gives every connection a worker thread for as
// long as it is open and reads requests without a total deadline, so a few
// hundred slow or idle clients starve every real request; it also drops
// pipelined requests and reads chunked bodies without a limit.
//
// Here one thread watches every connection (epoll) and buffers what
// arrives; a worker thread takes a connection only once a whole request
// head (and a body of stated length) is there, answers it, and hands the
// connection back. A request must arrive within its deadline from its first
// byte, an idle connection is closed after the keep-alive timeout, the
// number of open connections is capped, and the framing is checked
// (RequestHead) before the HTTP layer reads anything.
class ListeningServer : public httplib::Server {
public:
    ~ListeningServer() override;

    void setLimits(const ListeningLimits& limits) { limits_ = limits; }
    bool widenBacklog(int backlog);

    // Serves on the bound socket until shutdown().
    void serve();
    bool serving() const { return serving_; }
    void shutdown();

    // The request answered on this thread had a chunked body over the limit;
    // the error handler turns the HTTP layer's 400 into 413.
    static bool currentBodyTooLarge();

private:
    void watch(std::unique_ptr<HttpConnection> connection);
    void acceptConnections();
    void receive(int fd);
    bool readyForWorker(const HttpConnection& connection) const;
    void closeExpired();
    void closeConnection(std::unique_ptr<HttpConnection> connection);
    void workerLoop();
    void answer(std::unique_ptr<HttpConnection> connection);
    void sendErrorAndClose(std::unique_ptr<HttpConnection> connection, int status, const std::string& message);
    void takeBackReturned();
    void hangUp(std::unique_ptr<HttpConnection> connection);
    void handBack(std::unique_ptr<HttpConnection> connection);

    ListeningLimits limits_;
    int epoll_ = -1;
    int wakeup_ = -1;  // eventfd: connections handed back, or shutdown
    std::atomic<bool> serving_{false};
    std::atomic<bool> stopping_{false};
    std::atomic<size_t> openConnections_{0};
    std::map<int, std::unique_ptr<HttpConnection>> waiting_;  // event loop's own

    std::mutex mutex_;
    std::condition_variable workAvailable_;
    std::deque<std::unique_ptr<HttpConnection>> ready_;
    std::vector<std::unique_ptr<HttpConnection>> returned_;
    std::vector<std::thread> workers_;
};

}  // namespace backoffice
