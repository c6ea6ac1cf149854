#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

// A real HTTP server on 127.0.0.1 at a free port, on its own thread, for the
// request object's tests. Routes:
//   GET  /ok            200 "hello", header X-Test: 1
//   GET  /missing       404 "nope"
//   GET  /echo          200, body = the request target (path and query)
//   POST /echo, PUT /echo  200, body = method + " " + request body
//   DELETE /echo        200 "DELETE"
//   GET  /cookie        200, body = the Cookie header received
//   GET  /setcookie     200, sets the cookie sid=abc
//   GET  /slow?ms=N     200 "slow" after N ms (cut short when stopping)
//   GET  /gzip          a gzip body (no Content-Encoding), "你好 gzip 正文"
//   GET  /gzip2         two gzip members, "first," and "second"
//   GET  /plain         "plain 正文"
//   GET  /bomb          a gzip body that inflates past the client's cap
//   GET  /truncated     the /gzip body cut in the middle
class LoopbackServer {
public:
    LoopbackServer();
    ~LoopbackServer();

    int port() const { return port_; }
    std::string url(const std::string& path) const;

    static std::string gzip(const std::string& text);
    static std::string gzipZeros(long long bytes);

private:
    void addRoutes();

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    int port_ = 0;
};
