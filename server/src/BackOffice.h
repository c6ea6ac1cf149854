#pragma once

#include "PasswordHasher.h"

#include "ServerConfig.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace backoffice {

class AccountApi;
class Clock;
class ContentApi;
class DatabasePool;
class InfoPages;
class ListeningServer;
class SessionActivity;
class Universe;
class StrategyApi;
class WatchListApi;
struct ApiContext;

// The back-office server: schema, demo account, HTTP endpoints and the
// background writer of heartbeat times. Start it, read port(), stop it;
// stop() (or destruction) waits for every request in flight.
class BackOffice {
public:
    BackOffice(ServerConfig config, std::shared_ptr<Universe> universe, std::shared_ptr<Clock> clock);
    ~BackOffice();

    BackOffice(const BackOffice&) = delete;
    BackOffice& operator=(const BackOffice&) = delete;

    // Opens and migrates the database, seeds the demo account, binds and
    // starts serving on a thread of its own. Returns the bound port. Throws
    // std::runtime_error when the port cannot be bound or the database
    // cannot be opened.
    int start();
    void stop();

    int port() const { return port_; }
    std::string baseUrl() const;
    // Writes buffered heartbeat times now (also done periodically).
    void flushActivity();
    // The logins' password checks (for tests that hold a login mid-check).
    PasswordHasher& passwordHasher();

private:
    void requestStop();
    void backgroundLoop();

    ServerConfig config_;
    std::shared_ptr<Universe> universe_;
    std::shared_ptr<Clock> clock_;
    std::unique_ptr<DatabasePool> pool_;
    std::unique_ptr<SessionActivity> activity_;
    std::unique_ptr<ApiContext> context_;
    std::unique_ptr<AccountApi> accountApi_;
    std::unique_ptr<WatchListApi> watchListApi_;
    std::unique_ptr<StrategyApi> strategyApi_;
    std::unique_ptr<ContentApi> contentApi_;
    std::unique_ptr<InfoPages> infoPages_;
    std::unique_ptr<ListeningServer> http_;
    std::thread httpThread_;
    std::thread backgroundThread_;
    int port_ = 0;

    std::mutex stateMutex_;
    std::condition_variable stateChanged_;
    bool stopping_ = false;
    bool running_ = false;
};

}  // namespace backoffice
