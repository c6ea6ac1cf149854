/*
 * Runs the back-office HTTP server. start prepares directories and the schema, then builds the
 * connection pool, the session-activity buffer and the HTTP listener with its limits and JSON
 * error handlers. It then creates the shared ApiContext and the endpoint groups and launches a
 * serving thread and a background thread. The background thread periodically writes buffered
 * session activity to SessionStore and, hourly, purges old ended sessions. stopping_ and running_
 * are guarded by stateMutex_ and announced through stateChanged_. stop shuts down HTTP, joins both
 * threads and does a final flush.
 */
#include "BackOffice.h"

#include "AccountApi.h"
#include "ApiContext.h"
#include "ApiError.h"
#include "Clock.h"
#include "ContentApi.h"
#include "DatabasePool.h"
#include "DemoAccount.h"
#include "HttpSupport.h"
#include "InfoPages.h"
#include "ListeningServer.h"
#include "SchemaMigrator.h"
#include "SessionActivity.h"
#include "SessionStore.h"
#include "SqliteTransaction.h"
#include "Universe.h"
#include "StrategyApi.h"
#include "WatchListApi.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace backoffice {

BackOffice::BackOffice(ServerConfig config, std::shared_ptr<Universe> universe, std::shared_ptr<Clock> clock)
    : config_(std::move(config)), universe_(std::move(universe)), clock_(std::move(clock)) {
    // finish runs before any other member reads the configuration. A null clock is replaced by
    // SystemClock.
    config_.finish();
    if (!clock_) clock_ = std::make_shared<SystemClock>();
}

BackOffice::~BackOffice() { stop(); }

std::string BackOffice::baseUrl() const { return config_.baseUrl(port_); }

int BackOffice::start() {
    std::error_code ec;
    std::filesystem::create_directories(config_.dataDir, ec);
    auto parent = std::filesystem::path(config_.databasePath).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);

    {
        // A short-lived connection migrates and seeds before the pool opens; it closes at the end
        // of the block.
        SqliteDatabase db(config_.databasePath);
        SchemaMigrator::migrate(db);
        if (config_.seedDemo) DemoAccount::seedIfEmpty(db, PasswordHasher(config_.pbkdf2Iterations), clock_->now());
    }
    pool_ = std::make_unique<DatabasePool>(config_.databasePath, static_cast<size_t>(config_.databaseConnections));
    activity_ = std::make_unique<SessionActivity>();

    http_ = std::make_unique<ListeningServer>();
    ListeningLimits limits;
    limits.workerThreads = static_cast<size_t>(config_.threads);
    limits.maxConnections = static_cast<size_t>(config_.maxConnections);
    limits.maxBodyBytes = config_.maxBodyBytes;
    limits.keepAliveMaxCount = static_cast<size_t>(config_.keepAliveMaxCount);
    limits.keepAliveTimeout = std::chrono::seconds(config_.keepAliveTimeoutSeconds);
    limits.requestTimeout = std::chrono::seconds(config_.requestTimeoutSeconds);
    http_->setLimits(limits);
    http_->set_payload_max_length(config_.maxBodyBytes);
    // A non-empty body means a handler already wrote its own reply, so it is kept. Otherwise the
    // status picks the message and code. For example, 404 gives kNotFound, 413 gives kTooLarge,
    // and 405 or any other status gives kBadParameter.
    http_->set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // Errors raised by the HTTP layer itself (no route, body too large,
        // unreadable request) get the same JSON shape as our own.
        if (!res.body.empty()) return;
        // The layer may report an oversized body under another status; this forces 413 for that
        // case.
        if (ListeningServer::currentBodyTooLarge()) res.status = 413;
        std::string message = res.status == 404   ? "接口不存在"
                              : res.status == 413 ? "请求体过大"
                              : res.status == 405 ? "请求方法不支持"
                                                  : "请求无效";
        std::string code = res.status == 404 ? ApiError::kNotFound
                           : res.status == 413 ? ApiError::kTooLarge
                                               : ApiError::kBadParameter;
        HttpSupport::sendJson(res, HttpSupport::errorBody(code, message), res.status);
    });
    http_->set_exception_handler([](const httplib::Request& req, httplib::Response& res, std::exception_ptr error) {
        // Handlers outside HttpSupport::guard (the HTML pages) land here; the
        // library's default would put the exception text into a header.
        std::string what = "unknown";
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        std::fprintf(stderr, "error on %s %s: %s\n", req.method.c_str(), req.path.c_str(), what.c_str());
        HttpSupport::sendJson(res, HttpSupport::errorBody(ApiError::kInternal, "服务器内部错误"), 500);
    });
    if (config_.accessLog) {
        http_->set_logger([](const httplib::Request& req, const httplib::Response& res) {
            std::fprintf(stderr, "%s %s %d\n", req.method.c_str(), req.path.c_str(), res.status);
        });
    }

    // Port 0 asks for any free port, and bind_to_any_port returns the port chosen. A fixed port
    // that fails to bind gives -1, and any value of 0 or below throws.
    port_ = config_.port == 0 ? http_->bind_to_any_port(config_.host) : (http_->bind_to_port(config_.host, config_.port) ? config_.port : -1);
    if (port_ <= 0) throw std::runtime_error("cannot listen on " + config_.host + ":" + std::to_string(config_.port));
    http_->widenBacklog(config_.listenBacklog);

    // Built only after binding, because baseUrl needs the actual port. The endpoint objects keep a
    // reference to *context_, so it must outlive them.
    context_ = std::unique_ptr<ApiContext>(
        new ApiContext{config_, *pool_, *clock_, *universe_, *activity_, PasswordHasher(config_.pbkdf2Iterations),
                       config_.baseUrl(port_)});
    accountApi_ = std::make_unique<AccountApi>(*context_);
    watchListApi_ = std::make_unique<WatchListApi>(*context_);
    strategyApi_ = std::make_unique<StrategyApi>(*context_);
    contentApi_ = std::make_unique<ContentApi>(*context_);
    infoPages_ = std::make_unique<InfoPages>(*context_);
    accountApi_->registerRoutes(*http_);
    watchListApi_->registerRoutes(*http_);
    strategyApi_->registerRoutes(*http_);
    contentApi_->registerRoutes(*http_);
    infoPages_->registerRoutes(*http_);

    {
        // Both flags are reset before the threads start, so backgroundLoop does not see stopping_
        // left over from an earlier stop.
        std::lock_guard<std::mutex> lock(stateMutex_);
        stopping_ = false;
        running_ = true;
    }
    httpThread_ = std::thread([this] { http_->serve(); });
    backgroundThread_ = std::thread([this] { backgroundLoop(); });
    // serve() accepts only once it runs; wait so that a caller that
    // connects right after start() is served, not refused.
    while (!http_->serving()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return port_;
}

void BackOffice::requestStop() {
    {
        std::lock_guard<std::mutex> lock(stateMutex_);
        stopping_ = true;
    }
    stateChanged_.notify_all();
}

// Each step is guarded, so a second call or a call without start only sets the flags; the
// destructor relies on this. The final flush runs after the background thread has joined, so two
// flushes never overlap.
void BackOffice::stop() {
    requestStop();
    if (http_) http_->shutdown();
    if (httpThread_.joinable()) httpThread_.join();
    if (backgroundThread_.joinable()) backgroundThread_.join();
    if (pool_ && running_) flushActivity();
    {
        std::lock_guard<std::mutex> lock(stateMutex_);
        running_ = false;
    }
    stateChanged_.notify_all();
}

PasswordHasher& BackOffice::passwordHasher() { return context_->hasher; }

// Takes a snapshot of pending activity and writes it in one transaction. settle runs only after
// commit, so a write that throws leaves the entries buffered for the next round.
void BackOffice::flushActivity() {
    auto pending = activity_->pending();
    if (pending.empty()) return;
    auto db = pool_->acquire();
    SqliteTransaction tx(*db);
    SessionStore(*db).touch(pending);
    tx.commit();
    activity_->settle(pending);
}

void BackOffice::backgroundLoop() {
    int64_t lastPurge = 0;
    std::unique_lock<std::mutex> lock(stateMutex_);
    while (!stopping_) {
        // Wakes when requestStop notifies or after activityFlushSeconds. The lock is released
        // around the database work so that requestStop never waits on it.
        stateChanged_.wait_for(lock, std::chrono::seconds(config_.activityFlushSeconds), [this] { return stopping_; });
        if (stopping_) break;
        lock.unlock();
        try {
            flushActivity();
            int64_t now = clock_->now();
            // lastPurge starts at 0, so the first round purges. With a retention of 30 days, rows
            // ended before now minus 2,592,000 seconds are purged.
            if (now - lastPurge >= 3600) {
                auto db = pool_->acquire();
                SessionStore(*db).purgeEnded(now - config_.endedSessionRetentionDays * 86400);
                lastPurge = now;
            }
        } catch (const std::exception& e) {
            // A busy database delays the write to the next round; the
            // times stay buffered until then.
            std::fprintf(stderr, "session activity flush failed: %s\n", e.what());
        }
        lock.lock();
    }
}

}  // namespace backoffice
