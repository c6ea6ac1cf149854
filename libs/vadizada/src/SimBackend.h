// The built-in simulated exchange as an engine backend.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "Backend.h"
#include "SimMarket.h"
#include "SimOptions.h"
#include "Subscription.h"

namespace vadizada {

// Owns the market and every live subscription; the sink is only borrowed from start() and used by
// every later reply.
class SimBackend : public Backend {
public:
    SimBackend(const SimOptions& options, const QuoteServerDesc* server);
    ~SimBackend() override;

    void start(ReplySink& sink) override;
    void handle(const Command& command) override;
    std::chrono::milliseconds poll() override;
    void stop() override;

private:
    void loadDataDirectory();
    void sendServerState(int state);
    void sendCodeTable();
    std::unique_ptr<Subscription> make(const Command& command, bool live);
    void subscribe(const Command& command, int extent);
    void request(const Command& command);
    void publishClock();
    // Trades up to the clock and sends every subscription its updates.
    void refreshAll();

    SimOptions options_;
    const QuoteServerDesc* server_;
    // Used when the constructor is given no server description.
    QuoteServerDesc fallback_{"sim://local", "", "sim"};
    std::unique_ptr<SimMarket> market_;
    ReplySink* sink_ = nullptr;
    // Keyed by context id, so a context has at most one live subscription.
    std::unordered_map<uint64_t, std::unique_ptr<Subscription>> subscriptions_;
};

}  // namespace vadizada
