/*
 * Runs a cpp-httplib server on a free loopback port in a background thread and serves fixed routes
 * whose bodies exercise a client's handling of status codes, cookies, slow replies and gzip data.
 * The gzip bodies come from GzipWriter, which wraps a zlib deflate stream set to gzip format and
 * collects the compressed bytes in a string. gzip compresses one text in a single finishing call,
 * while gzipZeros feeds zeros in 1 MiB pieces and finishes only on the last one. The constructor
 * registers routes, binds, starts listen_after_bind on a thread and spins until the server runs.
 * The destructor raises stopping_ so /slow handlers quit waiting, then stops the server and joins
 * the thread.
 */
#include "LoopbackServer.h"

#include <httplib.h>
#include <zlib.h>

#include <chrono>
#include <stdexcept>
#include <vector>

namespace {

// Served compressed by /gzip and also used as the head of the /truncated body, so both decode to
// text that mixes multi-byte UTF-8 with ASCII.
const char kGzipText[] = "你好 gzip 正文";

// One writer produces one gzip member: write may be called several times with Z_NO_FLUSH, and
// result is complete only after a call with Z_FINISH.
class GzipWriter {
public:
    GzipWriter() {
        // Adding 16 to MAX_WBITS makes zlib emit a gzip header and trailer instead of the zlib
        // wrapper; the constructor throws if the stream cannot be set up.
        if (deflateInit2(&zs_, 9, Z_DEFLATED, 16 + MAX_WBITS, 9, Z_DEFAULT_STRATEGY) != Z_OK)
            throw std::runtime_error("deflateInit2");
    }
    ~GzipWriter() { deflateEnd(&zs_); }

    // Deflates into a 16 KiB stack buffer and repeats while deflate fills the buffer completely,
    // since a full buffer may leave output pending; a partly filled buffer ends the loop.
    void write(const char* data, size_t size, int flush) {
        zs_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        zs_.avail_in = uInt(size);
        char chunk[16384];
        do {
            zs_.next_out = reinterpret_cast<Bytef*>(chunk);
            zs_.avail_out = sizeof(chunk);
            deflate(&zs_, flush);
            // Only the produced bytes are kept: buffer size minus the space deflate left unused.
            out_.append(chunk, sizeof(chunk) - zs_.avail_out);
        } while (zs_.avail_out == 0);
    }
    const std::string& result() const { return out_; }

private:
    z_stream zs_{};
    std::string out_;
};

}  // namespace

// Each call yields a whole gzip member, so concatenating two results, as /gzip2 does, gives a
// valid two-member stream.
std::string LoopbackServer::gzip(const std::string& text) {
    GzipWriter writer;
    writer.write(text.data(), text.size(), Z_FINISH);
    return writer.result();
}

// Example: bytes = 65 MiB gives 65 passes of 1 MiB, and only the last, where left equals chunk,
// uses Z_FINISH. With bytes of zero or less the loop never runs and the result is an empty string.
std::string LoopbackServer::gzipZeros(long long bytes) {
    GzipWriter writer;
    const std::vector<char> zeros(1 << 20, 0);
    const auto chunk = static_cast<long long>(zeros.size());
    for (long long left = bytes; left > 0; left -= chunk) {
        // A tail shorter than 1 MiB is sent as is: for 1.5 MiB, 1 MiB goes with Z_NO_FLUSH, then
        // 0.5 MiB with Z_FINISH.
        const auto n = static_cast<size_t>(std::min(left, chunk));
        writer.write(zeros.data(), n, left <= chunk ? Z_FINISH : Z_NO_FLUSH);
    }
    return writer.result();
}

LoopbackServer::LoopbackServer() : server_(std::make_unique<httplib::Server>()) {
    // Routes are added before binding so none is missing once the port accepts connections.
    addRoutes();
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("cannot bind a loopback port");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // The socket is bound and listening: early connections wait in its backlog.
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackServer::~LoopbackServer() {
    // Set before stop so a /slow handler still waiting exits its loop within about 5 ms instead of
    // holding up the join for its full delay.
    stopping_ = true;
    server_->stop();
    thread_.join();
}

std::string LoopbackServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LoopbackServer::addRoutes() {
    using httplib::Request;
    using httplib::Response;
    httplib::Server& s = *server_;
    s.Get("/ok", [](const Request&, Response& res) {
        res.set_header("X-Test", "1");
        res.set_content("hello", "text/plain");
    });
    s.Get("/missing", [](const Request&, Response& res) {
        res.status = 404;
        res.set_content("nope", "text/plain");
    });
    s.Get("/echo", [](const Request& req, Response& res) { res.set_content(req.target, "text/plain"); });
    s.Post("/echo", [](const Request& req, Response& res) { res.set_content("POST " + req.body, "text/plain"); });
    s.Put("/echo", [](const Request& req, Response& res) { res.set_content("PUT " + req.body, "text/plain"); });
    s.Delete("/echo", [](const Request&, Response& res) { res.set_content("DELETE", "text/plain"); });
    s.Get("/cookie", [](const Request& req, Response& res) {
        res.set_content(req.get_header_value("Cookie"), "text/plain");
    });
    s.Get("/setcookie", [](const Request&, Response& res) {
        res.set_header("Set-Cookie", "sid=abc; Path=/");
        res.set_content("set", "text/plain");
    });
    s.Get("/slow", [this](const Request& req, Response& res) {
        // Waits by polling every 5 ms against a steady-clock deadline, checking stopping_ each
        // time so server shutdown cuts the wait short.
        const int ms = std::stoi(req.get_param_value("ms"));
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!stopping_ && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        res.set_content("slow", "text/plain");
    });
    s.Get("/gzip", [](const Request&, Response& res) {
        res.set_content(gzip(kGzipText), "application/octet-stream");
    });
    s.Get("/gzip2", [](const Request&, Response& res) {
        // A decoder that stops after the first member would yield only "first,".
        res.set_content(gzip("first,") + gzip("second"), "application/octet-stream");
    });
    s.Get("/plain", [](const Request&, Response& res) { res.set_content("plain 正文", "text/plain"); });
    s.Get("/bomb", [](const Request&, Response& res) {
        // Function-local static: the zeros are compressed once, on the first /bomb request, and
        // the same body is reused for later ones.
        static const std::string bomb = gzipZeros(65LL * 1024 * 1024);  // just past the 64 MiB cap
        res.set_content(bomb, "application/octet-stream");
    });
    s.Get("/truncated", [](const Request&, Response& res) {
        // Halving the compressed data drops the gzip trailer and part of the deflate stream, so a
        // decoder meets its end early.
        const std::string whole = gzip(std::string(kGzipText) + std::string(4000, 'x'));
        res.set_content(whole.substr(0, whole.size() / 2), "application/octet-stream");
    });
}
