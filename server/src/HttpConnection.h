#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

namespace backoffice {

// One client connection of ListeningServer: its socket and the bytes
// received but not yet read by a request.
struct HttpConnection {
    using Time = std::chrono::steady_clock::time_point;

    int fd = -1;
    std::string received;
    size_t readOffset = 0;  // bytes of `received` already consumed
    size_t requestsServed = 0;
    Time idleSince;                    // waiting for a request since
    std::optional<Time> requestStart;  // first byte of the pending request
    // Answered and shut for writing: what the client still sends is read
    // and dropped until it closes or this time passes, so that closing does
    // not reset the connection before the client has read the answer.
    std::optional<Time> drainUntil;
    size_t drained = 0;

    size_t buffered() const { return received.size() - readOffset; }
    std::string_view pending() const { return std::string_view(received).substr(readOffset); }
    void dropConsumed() {
        received.erase(0, readOffset);
        readOffset = 0;
    }
};

}  // namespace backoffice
