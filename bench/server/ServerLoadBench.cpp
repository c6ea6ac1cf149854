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

void runLoad(benchmark::State& state, Kind kind) {
    const int connections = static_cast<int>(state.range(0));
    const double rate = static_cast<double>(state.range(1));
    // Time between two requests of one connection, when paced.
    const auto interval = rate > 0 ? std::chrono::duration_cast<Clock::duration>(
                                         std::chrono::duration<double>(connections / rate))
                                   : Clock::duration::zero();
    LoadFixture& f = fixture();
    for (auto _ : state) {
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

BENCHMARK(BM_Heartbeat)->Apply(loadArguments);
BENCHMARK(BM_WatchListGet)->Apply(loadArguments);

}  // namespace

BENCHMARK_MAIN();
