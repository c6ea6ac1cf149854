// The back office facing clients that send too much, too slowly, or
// ambiguous framing: raw sockets on loopback against a real server.
#include "RawClient.h"
#include "TestServer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

namespace backoffice::test {

namespace {

// Counts overlapping matches, because each search restarts one byte past the last hit: "aaa"
// contains "aa" twice.
int countOf(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// Everything before the first CRLF, or the whole reply if there is none; an empty reply gives an
// empty status line.
std::string statusLine(const std::string& reply) { return reply.substr(0, reply.find("\r\n")); }

// Keep-alive by default; passing "close" makes the server close after answering, so
// readUntilClosed returns.
std::string heartbeatRequest(const std::string& sessionId, const char* connection = "keep-alive") {
    return "GET /api/heartbeat?user_id=" + sessionId + " HTTP/1.1\r\nHost: x\r\nConnection: " + connection + "\r\n\r\n";
}

}  // namespace

TEST(HostileClientTest, ChunkedBodiesAreCutAtTheBodyLimit) {
    // A 64 KiB limit is 65536 bytes, the same as one 0x10000 chunk below, so the second chunk is
    // the first to cross it.
    TestServer server([](ServerConfig& c) { c.maxBodyBytes = 64 * 1024; });
    // The same 413 is expected from a real endpoint and from an unknown path, so the limit cannot
    // depend on whether the route exists.
    for (const char* path : {"/api/login", "/no/such/path"}) {
        RawClient client(server.port());
        ASSERT_TRUE(client.connected());
        client.send(std::string("POST ") + path +
                    " HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n");
        // 32 MB in 64 KB chunks; the server stops reading long before, so
        // sending fails once the socket buffers are full and it has closed.
        std::string chunk = "10000\r\n" + std::string(0x10000, 'a') + "\r\n";
        // The loop body is empty: it stops at the first failed send or after 512 chunks, which is
        // 512 × 64 KiB = 32 MiB.
        for (int n = 0; n < 512 && client.send(chunk); ++n) {
        }
        std::string reply = client.readUntilClosed();
        EXPECT_EQ(statusLine(reply), "HTTP/1.1 413 Payload Too Large") << path;
        // The 413 carries the back office's JSON error code 1005 as well as the status line.
        EXPECT_NE(reply.find("\"code\":\"1005\""), std::string::npos) << reply;
    }
    // A stated length over the limit is refused before its body is read,
    // and a chunked body within the limit is read as usual.
    RawClient stated(server.port());
    // 536870912 bytes is 512 MiB and no body follows, so the reply can only come from checking the
    // header alone.
    stated.send("POST /api/login HTTP/1.1\r\nHost: x\r\nContent-Length: 536870912\r\n\r\n");
    EXPECT_EQ(statusLine(stated.readUntilClosed()), "HTTP/1.1 413 Payload Too Large");
    RawClient small(server.port());
    std::string body = R"({"username":"demo","password":"demo123"})";
    char size[16];
    // Chunk sizes are hexadecimal: the 40-byte login body is written as "28".
    std::snprintf(size, sizeof size, "%zx", body.size());
    small.send("POST /api/login HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\nTransfer-Encoding: "
               "chunked\r\nConnection: close\r\n\r\n" +
               std::string(size) + "\r\n" + body + "\r\n0\r\n\r\n");
    std::string reply = small.readUntilClosed();
    EXPECT_EQ(statusLine(reply), "HTTP/1.1 200 OK") << reply;
}

TEST(HostileClientTest, SlowClientsNeitherStarveRequestsNorStayConnected) {
    // Two workers and forty clients that send half a request head and then
    // nothing: each would hold a worker until its read timed out.
    TestServer server([](ServerConfig& c) {
        // Two workers against forty stalled heads, with a 2 s read timeout, so the stalls would
        // block every worker if each one held a worker while it waited.
        c.threads = 2;
        c.requestTimeoutSeconds = 2;
    });
    Login login = server.loginOk("demo", "demo123");
    std::vector<std::unique_ptr<RawClient>> slow;
    for (int n = 0; n < 40; ++n) {
        slow.push_back(std::make_unique<RawClient>(server.port()));
        ASSERT_TRUE(slow.back()->connected());
        // No blank line follows the Host header, so the request head never ends.
        slow.back()->send("GET /api/heartbeat?user_id=" + login.sessionId + " HTTP/1.1\r\nHost: x\r\n");
    }
    // Twenty complete requests must each get 200 while the forty stalled connections are still
    // open.
    for (int n = 0; n < 20; ++n) {
        RawClient beat(server.port());
        beat.send(heartbeatRequest(login.sessionId, "close"));
        std::string reply = beat.readUntilClosed();
        ASSERT_EQ(statusLine(reply), "HTTP/1.1 200 OK") << n;
        EXPECT_NE(reply.find("\"result\":\"true\""), std::string::npos);
    }
    // The unfinished heads are not waited for forever.
    for (auto& client : slow) {
        // Each stalled connection gets no bytes at all, not even an error status, and must be
        // closed by the server rather than by the 30 s client timeout.
        EXPECT_EQ(client->readUntilClosed(), "");
        EXPECT_TRUE(client->closedByServer());
    }
}

TEST(HostileClientTest, ConnectionsOverTheCapAreClosed) {
    TestServer server([](ServerConfig& c) { c.maxConnections = 3; });
    std::vector<std::unique_ptr<RawClient>> held;
    // Three connections that fill the cap of three.
    for (int n = 0; n < 3; ++n) held.push_back(std::make_unique<RawClient>(server.port()));
    // The first three hold a place; answering them proves they were taken.
    for (auto& client : held) client->send("GET /api/heartbeat HTTP/1.1\r\nHost: x\r\n\r\n");
    RawClient extra(server.port());
    extra.send("GET /api/heartbeat HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    // The fourth connection is closed without a single byte of reply.
    EXPECT_EQ(extra.readUntilClosed(), "");
    // Destroying the clients closes their sockets and gives their places back.
    held.clear();
    // Places are given back when connections close.
    bool answered = false;
    // Up to 100 tries, 20 ms apart, because the server may not have noticed the three closes yet.
    for (int attempt = 0; attempt < 100 && !answered; ++attempt) {
        RawClient later(server.port());
        later.send("GET /api/heartbeat HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
        answered = !later.readUntilClosed().empty();
        if (!answered) ::usleep(20000);
    }
    EXPECT_TRUE(answered);
}

// Each malformed request carries a complete logout after it; a server that framed the first
// request differently would read that logout as a second request.
TEST(HostileClientTest, AmbiguousFramingIsRefusedAndPipelinedRequestsAreAllAnswered) {
    TestServer server;
    Login login = server.loginOk("demo", "demo123");
    std::string logout = "POST /api/logout?user_id=" + login.sessionId +
                         " HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n";
    struct Case {
        const char* name;
        std::string request;
    };
    // Each case is framed so that a lenient parser would see a short or empty first body and then
    // the logout: a body on a GET, a chunked GET, two Content-Length headers, Content-Length
    // together with chunked, a bare LF, a space before the colon, and a signed length.
    std::vector<Case> cases = {
        {"body after GET", "GET /api/heartbeat?user_id=" + login.sessionId + " HTTP/1.1\r\nHost: x\r\nContent-Length: " +
                               std::to_string(logout.size()) + "\r\n\r\n" + logout},
        {"chunked GET", "GET /api/notice HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n" +
                            std::to_string(logout.size()) + "\r\n" + logout + "\r\n0\r\n\r\n"},
        {"two lengths", "POST /api/login HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\nContent-Length: " +
                            std::to_string(2 + logout.size()) + "\r\n\r\n{}" + logout},
        {"length and chunked", "POST /api/login HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\nTransfer-Encoding: "
                               "chunked\r\n\r\n0\r\n\r\n" + logout},
        {"bare line feed", "POST /api/login HTTP/1.1\r\nHost: x\nContent-Length: 2\r\n\r\n{}" + logout},
        {"space before colon", "POST /api/login HTTP/1.1\r\nHost: x\r\nContent-Length : 2\r\n\r\n{}" + logout},
        {"signed length", "POST /api/login HTTP/1.1\r\nHost: x\r\nContent-Length: +2\r\n\r\n{}" + logout},
    };
    for (const auto& c : cases) {
        RawClient client(server.port());
        client.send(c.request);
        std::string reply = client.readUntilClosed();
        EXPECT_EQ(statusLine(reply), "HTTP/1.1 400 Bad Request") << c.name;
        // Exactly one status line means the smuggled request was never answered.
        EXPECT_EQ(countOf(reply, "HTTP/1.1 "), 1) << c.name;
        EXPECT_TRUE(client.closedByServer()) << c.name;
    }
    // None of the smuggled logouts ran.
    EXPECT_EQ(server.get("/api/heartbeat", {{"user_id", login.sessionId}}).json["result"], "true");

    RawClient pipelined(server.port());
    // Three requests in one write on one connection; only the last asks the server to close.
    pipelined.send(heartbeatRequest(login.sessionId) + "GET /api/marquee HTTP/1.1\r\nHost: x\r\n\r\n" +
                   heartbeatRequest(login.sessionId, "close"));
    std::string replies = pipelined.readUntilClosed();
    EXPECT_EQ(countOf(replies, "HTTP/1.1 200 OK"), 3) << replies;
    // Only the two heartbeats report result true; the marquee reply is counted among the three
    // 200s only.
    EXPECT_EQ(countOf(replies, "\"result\":\"true\""), 2) << replies;
}

}  // namespace backoffice::test
