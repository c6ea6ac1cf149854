#pragma once

#include "HttpConnection.h"

#include <httplib.h>

namespace backoffice {

// The HTTP layer's view of one request on a connection. It reads the
// buffered bytes first, then the socket, and never further than the
// request's framing allows: up to the head for a request without a body,
// through the stated length, or up to a byte budget for a chunked body.
// Reading also stops at the request's deadline.
class ConnectionStream : public httplib::Stream {
public:
    ConnectionStream(HttpConnection& connection, size_t readLimit, HttpConnection::Time deadline,
                     std::chrono::milliseconds writeTimeout, bool limitIsBudget);

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return connection_.fd; }

    // Bytes of this request read so far (head included).
    size_t consumed() const { return consumed_; }
    // The connection can no longer carry requests (timeout, reset, budget).
    bool broken() const { return broken_; }
    // A chunked body ran past its budget.
    bool overBudget() const { return overBudget_; }

private:
    bool receiveMore();

    HttpConnection& connection_;
    size_t readLimit_;
    HttpConnection::Time deadline_;
    std::chrono::milliseconds writeTimeout_;
    bool limitIsBudget_;
    size_t consumed_ = 0;
    bool broken_ = false;
    bool overBudget_ = false;
};

}  // namespace backoffice
