// Heartbeats and watch-list reads from a few hundred logged-in sessions,
// spread over keep-alive connections on loopback. Each benchmark run sends a
// fixed number of requests per connection and reports the request rate, the
// 50th and 99th percentile latencies and the error count.
//
// Arguments: connections, then the offered rate in requests per second (0:
// as fast as the server answers). A paced run sends each request at its
// scheduled time; p99_ms then counts from that time, so a server that falls
// behind is charged for the wait (and so is a client thread that wakes up
// late on a busy machine), while service_p99_ms counts from the moment the
// request was actually sent.
//
// BM_HeartbeatUnderAttack runs the heartbeats while hostile clients run
// beside them: 300 slow connections that send one header line every 4 s
// (and connect again when cut off), a client that keeps sending 64 MB
// chunked bodies to /api/login, and 16 clients that keep logging in with
// wrong passwords.
//
//   build/bench/server/server_load_bench --benchmark_counters_tabular=true
#include "BackOffice.h"
#include "Clock.h"
#include "PasswordHasher.h"
#include "SqliteDatabase.h"
#include "StaticUniverse.h"
#include "UserStore.h"

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <random>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <thread>

namespace {

using namespace backoffice;
using Clock = std::chrono::steady_clock;

constexpr int kSessions = 300;
constexpr int kRequestsPerConnection = 400;

struct Session {
    std::string userId;
    std::string sid;
};

std::shared_ptr<UniverseSnapshot> smallUniverse() {
    auto u = std::make_shared<UniverseSnapshot>();
    for (int i = 0; i < 50; ++i) {
        SecurityProfile s;
        s.code = std::to_string(600000 + i);
        s.market = 1;
        s.name = "股票" + std::to_string(i);
        s.type = kSecurityStock;
        u->securities.push_back(s);
    }
    return u;
}

// One server with kSessions users, each logged in once and holding ten
// watch-list groups with a few securities.
class LoadFixture {
public:
    LoadFixture() {
        std::random_device rd;
        dir_ = std::filesystem::temp_directory_path() / ("backoffice-load-" + std::to_string(rd()));
        ServerConfig config;
        config.port = 0;
        config.dataDir = dir_.string();
        config.threads = 320;
        config.databaseConnections = 16;
        config.pbkdf2Iterations = PasswordHasher::kMinimumIterations;
        server_ = std::make_unique<BackOffice>(config, std::make_shared<StaticUniverse>(smallUniverse()),
                                               std::make_shared<SystemClock>());
        port_ = server_->start();
        for (int i = 0; i < kSessions; ++i) sessions_.push_back(loginNewUser(i));
    }
    ~LoadFixture() {
        server_.reset();
        std::filesystem::remove_all(dir_);
    }
    int port() const { return port_; }
    const std::vector<Session>& sessions() const { return sessions_; }

private:
    Session loginNewUser(int i) {
        httplib::Client client("127.0.0.1", port_);
        std::string name = "load" + std::to_string(i);
        // Users are made through the admin path's store directly; logging
        // in goes over HTTP like a terminal.
        {
            SqliteDatabase db(dir_.string() + "/backoffice.db");
            UserStore(db).create(name, PasswordHasher(PasswordHasher::kMinimumIterations).hash("pw"), "2099-12-31", 0);
        }
        auto login = client.Post("/api/login", "username=" + name + "&password=pw", "application/x-www-form-urlencoded");
        auto reply = nlohmann::json::parse(login->body);
        Session s{reply["user"]["id"], reply["user"]["sid"]};
        nlohmann::json batch = nlohmann::json::array();
        for (int n = 1; n <= 10; ++n) batch.push_back({{"cmd", "RENAME"}, {"group_id", n}, {"group_name", "自选股" + std::to_string(n)}});
        for (int k = 0; k < 8; ++k) {
            batch.push_back({{"cmd", "ADD"},
                             {"code", {{"code", std::to_string(600000 + (i + k) % 50)}, {"market_id", "1"}}},
                             {"group_id", std::to_string(1 + k % 3)}});
        }
        client.Post("/api/mystock?cmd=update&user_id=" + s.userId, batch.dump(), "application/json");
        return s;
    }

    std::filesystem::path dir_;
    std::unique_ptr<BackOffice> server_;
    int port_ = 0;
    std::vector<Session> sessions_;
};

LoadFixture& fixture() {
    static LoadFixture f;
    return f;
}

enum class Kind { Heartbeat, WatchList };

int connectTo(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Clients that try to starve the server, running until destroyed. Every
// loop checks the stop flag at least every 100 ms.
class HostileClients {
public:
    HostileClients(int port, int slowConnections) : port_(port) {
        std::atomic<int> connected{0};
        for (int t = 0; t < 4; ++t) {
            threads_.emplace_back([this, t, slowConnections, &connected] { slowLoop(t, slowConnections / 4, connected); });
        }
        threads_.emplace_back([this] { chunkedLoop(); });
        for (int t = 0; t < 16; ++t) threads_.emplace_back([this] { wrongPasswordLoop(); });
        while (connected < slowConnections - slowConnections % 4) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ~HostileClients() {
        stop_ = true;
        for (auto& t : threads_) t.join();
    }
    int slowCutOff() const { return slowCutOff_; }

private:
    void slowLoop(int part, int count, std::atomic<int>& connected) {
        std::vector<int> fds;
        auto open = [&] {
            int fd = connectTo(port_);
            std::string line = "GET /api/heartbeat?slow=" + std::to_string(part) + " HTTP/1.1\r\n";
            if (fd >= 0) ::send(fd, line.data(), line.size(), MSG_NOSIGNAL);
            return fd;
        };
        for (int i = 0; i < count; ++i) fds.push_back(open());
        connected += count;
        auto nextLine = Clock::now() + std::chrono::seconds(4);
        while (!stop_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (Clock::now() < nextLine) continue;
            nextLine += std::chrono::seconds(4);
            for (int& fd : fds) {
                static const std::string header = "X-Slow: 1\r\n";
                if (fd < 0 || ::send(fd, header.data(), header.size(), MSG_NOSIGNAL) <= 0) {
                    if (fd >= 0) ::close(fd);
                    ++slowCutOff_;
                    fd = open();
                }
            }
        }
        for (int fd : fds) if (fd >= 0) ::close(fd);
    }

    void chunkedLoop() {
        const std::string chunk = "10000\r\n" + std::string(0x10000, 'a') + "\r\n";
        while (!stop_) {
            int fd = connectTo(port_);
            if (fd < 0) continue;
            std::string head = "POST /api/login HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n";
            ::send(fd, head.data(), head.size(), MSG_NOSIGNAL);
            for (int n = 0; n < 1024 && !stop_; ++n) {
                if (::send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL) <= 0) break;
            }
            ::close(fd);
        }
    }

    void wrongPasswordLoop() {
        httplib::Client client("127.0.0.1", port_);
        client.set_read_timeout(5, 0);
        // A new name each time, so that the throttle never spares the hash.
        for (int n = 0; !stop_; ++n) {
            client.Post("/api/login", "username=guess" + std::to_string(n) + "&password=wrong",
                        "application/x-www-form-urlencoded");
        }
    }

    int port_;
    std::atomic<bool> stop_{false};
    std::atomic<int> slowCutOff_{0};
    std::vector<std::thread> threads_;
};

void runLoad(benchmark::State& state, Kind kind, bool underAttack = false) {
    const int connections = static_cast<int>(state.range(0));
    const double rate = static_cast<double>(state.range(1));
    // Time between two requests of one connection, when paced.
    const auto interval = rate > 0 ? std::chrono::duration_cast<Clock::duration>(
                                         std::chrono::duration<double>(connections / rate))
                                   : Clock::duration::zero();
    LoadFixture& f = fixture();
    for (auto _ : state) {
        std::unique_ptr<HostileClients> hostile;
        if (underAttack) hostile = std::make_unique<HostileClients>(f.port(), 300);
        std::vector<std::vector<double>> latencies(static_cast<size_t>(connections));
        std::vector<std::vector<double>> serviceTimes(static_cast<size_t>(connections));
        std::atomic<int> errors{0};
        std::vector<std::thread> clients;
        auto start = Clock::now();
        for (int c = 0; c < connections; ++c) {
            clients.emplace_back([&, c] {
                httplib::Client client("127.0.0.1", f.port());
                client.set_keep_alive(true);
                client.set_tcp_nodelay(true);
                auto& mine = latencies[static_cast<size_t>(c)];
                auto& service = serviceTimes[static_cast<size_t>(c)];
                mine.reserve(kRequestsPerConnection);
                service.reserve(kRequestsPerConnection);
                // Connections start spread over one interval.
                auto due = start + interval * c / connections;
                for (int r = 0; r < kRequestsPerConnection; ++r, due += interval) {
                    if (rate > 0) std::this_thread::sleep_until(due);
                    // Each connection serves several sessions in turn.
                    const Session& s = f.sessions()[static_cast<size_t>((c + r * connections) % kSessions)];
                    std::string path = kind == Kind::Heartbeat ? "/api/heartbeat?pcid=LOAD&user_id=" + s.sid
                                                               : "/api/mystock?cmd=get&user_id=" + s.userId;
                    auto sent = Clock::now();
                    auto t0 = rate > 0 ? due : sent;
                    auto res = client.Get(path);
                    auto done = Clock::now();
                    mine.push_back(std::chrono::duration<double, std::milli>(done - t0).count());
                    service.push_back(std::chrono::duration<double, std::milli>(done - sent).count());
                    bool ok = res && res->status == 200 &&
                              (kind == Kind::WatchList || res->body.find("\"result\":\"true\"") != std::string::npos);
                    if (!ok) ++errors;
                }
            });
        }
        for (auto& t : clients) t.join();
        if (hostile) state.counters["slow_cut_off"] = hostile->slowCutOff();
        hostile.reset();
        double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        auto sorted = [](const std::vector<std::vector<double>>& parts) {
            std::vector<double> all;
            for (auto& v : parts) all.insert(all.end(), v.begin(), v.end());
            std::sort(all.begin(), all.end());
            return all;
        };
        std::vector<double> all = sorted(latencies);
        std::vector<double> serviceAll = sorted(serviceTimes);
        auto percentileOf = [](const std::vector<double>& v, double p) {
            return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1))];
        };
        auto percentile = [&](double p) { return percentileOf(all, p); };
        state.SetIterationTime(seconds);
        state.counters["requests_per_s"] = static_cast<double>(all.size()) / seconds;
        state.counters["p50_ms"] = percentile(0.50);
        state.counters["p99_ms"] = percentile(0.99);
        state.counters["max_ms"] = all.back();
        state.counters["service_p99_ms"] = percentileOf(serviceAll, 0.99);
        state.counters["errors"] = errors.load();
        state.counters["sessions"] = kSessions;
    }
}

void BM_Heartbeat(benchmark::State& state) { runLoad(state, Kind::Heartbeat); }
void BM_WatchListGet(benchmark::State& state) { runLoad(state, Kind::WatchList); }

void loadArguments(benchmark::internal::Benchmark* b) {
    b->ArgNames({"connections", "rate"});
    for (int connections : {16, 64, 256}) b->Args({connections, 0});
    for (int connections : {16, 64, 256}) b->Args({connections, 5000});
    b->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
}

void BM_HeartbeatUnderAttack(benchmark::State& state) { runLoad(state, Kind::Heartbeat, true); }

BENCHMARK(BM_Heartbeat)->Apply(loadArguments);
BENCHMARK(BM_HeartbeatUnderAttack)
    ->ArgNames({"connections", "rate"})
    ->Args({64, 0})
    ->Args({64, 2000})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WatchListGet)->Apply(loadArguments);

}  // namespace

BENCHMARK_MAIN();
