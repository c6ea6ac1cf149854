#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace backoffice {

// The framing of one HTTP/1.x request, read from its head before the HTTP
// layer sees it. Anything that two readers could split differently into
// requests (conflicting lengths, a length next to chunking, bare line
// feeds, folded headers, a body on GET) is refused here, so that the bytes
// after a request are never taken for another one.
class RequestHead {
public:
    enum class Body { None, Length, Chunked };

    // Bytes of the head at the front of `buffered` (through the blank line),
    // or nullopt while it is incomplete.
    static std::optional<size_t> completeLength(std::string_view buffered);
    // Parses a complete head (as measured by completeLength()).
    static RequestHead parse(std::string_view head);

    bool valid() const { return errorStatus_ == 0; }
    int errorStatus() const { return errorStatus_; }
    const std::string& errorMessage() const { return errorMessage_; }
    const std::string& method() const { return method_; }
    Body body() const { return body_; }
    uint64_t contentLength() const { return contentLength_; }

private:
    void fail(int status, std::string message);
    void readHeader(std::string_view name, std::string_view value);

    int errorStatus_ = 0;
    std::string errorMessage_;
    std::string method_;
    Body body_ = Body::None;
    uint64_t contentLength_ = 0;
    bool sawLength_ = false;
    bool sawChunked_ = false;
};

}  // namespace backoffice
