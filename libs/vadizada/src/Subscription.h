// One running subscription on the engine thread: the settings it was made
// with, its first reply and its updates.
#pragma once

#include <memory>

#include "ContextSettings.h"
#include "ContextState.h"
#include "ReplySink.h"

namespace vadizada {

class SimMarket;

class Subscription {
public:
    Subscription(SimMarket& market, ReplySink& sink, std::shared_ptr<ContextState> ctx, ContextSettings settings,
                 bool live)
        : market_(market), sink_(sink), ctx_(std::move(ctx)), settings_(std::move(settings)), live_(live) {}
    virtual ~Subscription() = default;

    // The first reply (and, for one-shot requests, the only one).
    virtual void start() = 0;
    // Called after the market moved; sends what changed.
    virtual void refresh() {}
    // K-lines: older bars.
    virtual void loadMore(int count) { (void)count; }
    // K-lines: bars delivered so far (kept across update()).
    virtual int extent() const { return 0; }
    virtual void setExtent(int bars) { (void)bars; }

    bool live() const { return live_; }
    const ContextSettings& settings() const { return settings_; }

protected:
    bool send(QuoteReply& reply) { return sink_.deliver(reply, ctx_.get()); }

    SimMarket& market_;
    ReplySink& sink_;
    std::shared_ptr<ContextState> ctx_;
    ContextSettings settings_;
    bool live_;
};

}  // namespace vadizada
