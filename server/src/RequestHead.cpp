/*
 * Checks the framing of an HTTP/1.x request head before anything else reads it. completeLength
 * finds where the head ends in buffered bytes. parse checks line endings, the request line and
 * each header, and records the Content-Length and Transfer-Encoding headers. It then settles the
 * body kind. fail keeps only the first error, and every later check stops once one is set.
 */
#include "RequestHead.h"

#include <algorithm>
#include <cctype>

namespace backoffice {

namespace {

// Header names may use only letters, digits and these symbols; spaces, separators and non-ASCII
// bytes are refused.
bool isTokenChar(unsigned char c) {
    return std::isalnum(c) || std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// ASCII case is ignored, and strings of different lengths are never equal.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Methods whose requests the HTTP layer answers without reading a body.
bool takesNoBody(const std::string& method) { return method == "GET" || method == "HEAD" || method == "OPTIONS"; }

}  // namespace

// The length includes the blank line. For example, "GET / HTTP/1.1\r\n\r\n" finds the marker at 14
// and returns 18.
std::optional<size_t> RequestHead::completeLength(std::string_view buffered) {
    size_t end = buffered.find("\r\n\r\n");
    if (end == std::string_view::npos) return std::nullopt;
    return end + 4;
}

// Once an error is recorded, later calls leave its status and message unchanged.
void RequestHead::fail(int status, std::string message) {
    if (errorStatus_ != 0) return;
    errorStatus_ = status;
    errorMessage_ = std::move(message);
}

void RequestHead::readHeader(std::string_view name, std::string_view value) {
    if (equalsIgnoringCase(name, "Content-Length")) {
        // At most 18 digits keeps std::stoull below its overflow range, and signs or spaces inside
        // the value are refused. Leading zeros are read normally, so "007" is 7.
        if (value.empty() || value.size() > 18 ||
            !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            return fail(400, "Content-Length 无效");
        }
        uint64_t length = std::stoull(std::string(value));
        // Repeating the header is accepted only when every copy gives the same number.
        if (sawLength_ && length != contentLength_) return fail(400, "Content-Length 重复且不一致");
        sawLength_ = true;
        contentLength_ = length;
    } else if (equalsIgnoringCase(name, "Transfer-Encoding")) {
        // Only a single header whose whole value is "chunked" passes. Lists such as "gzip,
        // chunked", or a second Transfer-Encoding header, fail.
        if (sawChunked_ || !equalsIgnoringCase(value, "chunked")) return fail(400, "Transfer-Encoding 不支持");
        sawChunked_ = true;
    }
}

RequestHead RequestHead::parse(std::string_view head) {
    RequestHead result;
    // Every line ends with CR LF; a lone LF is read as a line end by some
    // readers and not by others.
    for (size_t i = 0; i < head.size(); ++i) {
        if (head[i] == '\n' && (i == 0 || head[i - 1] != '\r')) {
            result.fail(400, "请求格式无效");
            return result;
        }
    }
    size_t lineEnd = head.find("\r\n");
    std::string_view requestLine = head.substr(0, lineEnd);
    size_t firstSpace = requestLine.find(' ');
    size_t lastSpace = requestLine.rfind(' ');
    // With one space or none, firstSpace equals lastSpace and the version stays empty, which fails
    // below. The target between the spaces is not checked here.
    std::string_view version = firstSpace == lastSpace ? std::string_view() : requestLine.substr(lastSpace + 1);
    result.method_ = std::string(requestLine.substr(0, firstSpace == std::string_view::npos ? 0 : firstSpace));
    // The method must be all uppercase ASCII letters, and only versions 1.1 and 1.0 are taken.
    if (result.method_.empty() || firstSpace == lastSpace || (version != "HTTP/1.1" && version != "HTTP/1.0") ||
        !std::all_of(result.method_.begin(), result.method_.end(), [](char c) { return c >= 'A' && c <= 'Z'; })) {
        result.fail(400, "请求行无效");
        return result;
    }

    size_t pos = lineEnd + 2;
    while (result.valid() && pos < head.size()) {
        size_t end = head.find("\r\n", pos);
        // Without another CR LF, the rest of the head is taken as the last line.
        std::string_view line = head.substr(pos, end - pos);
        pos = end + 2;
        // The blank line ends the headers; anything after it is not read.
        if (line.empty()) break;
        size_t colon = line.find(':');
        std::string_view name = line.substr(0, colon);
        if (colon == std::string_view::npos || name.empty() ||
            !std::all_of(name.begin(), name.end(), [](char c) { return isTokenChar(static_cast<unsigned char>(c)); })) {
            result.fail(400, "请求头无效");  // also folded lines, which start with white space
            break;
        }
        result.readHeader(name, trimmed(line.substr(colon + 1)));
    }
    if (!result.valid()) return result;

    // A head carrying both framings is rejected outright rather than letting one of them win.
    if (result.sawChunked_ && result.sawLength_) return result.fail(400, "Content-Length 与 Transfer-Encoding 不能同时出现"), result;
    if (result.sawChunked_ && version == "HTTP/1.0") return result.fail(400, "Transfer-Encoding 不支持"), result;
    // "Content-Length: 0" counts as no body, so a GET with it passes; its body kind is still
    // Length because the header was seen.
    bool hasBody = result.sawChunked_ || result.contentLength_ > 0;
    if (hasBody && takesNoBody(result.method_)) return result.fail(400, result.method_ + " 请求不能带请求体"), result;
    result.body_ = result.sawChunked_ ? Body::Chunked : result.sawLength_ ? Body::Length : Body::None;
    return result;
}

}  // namespace backoffice
