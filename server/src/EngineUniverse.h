#pragma once

#include "Universe.h"

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

struct QuoteReply;

namespace backoffice {

// The universe as the exchange itself reports it: runs the quote library's
// engine on a thread of its own with the same server description the
// terminal receives as "url.quote", so codes, names, blocks, share capital
// and ratings agree with what the terminal shows. A loader thread reads the
// code table, the blocks and their members and then the whole market every
// few seconds, publishing a new snapshot each time.
//
// The library runs one engine per process, so at most one EngineUniverse
// may exist at a time.
class EngineUniverse : public Universe {
public:
    struct Options {
        std::string url;
        std::string name;
        std::string type;
        int refreshSeconds = 3;
        // Reference files to load into the engine before it starts (the
        // operator's overrides), so the server sees what terminals will.
        std::string boardJson, marginJson, ratingJson;
    };

    explicit EngineUniverse(Options options);
    ~EngineUniverse() override;

    // Starts the engine and the loader. Returns false when the engine
    // refused the server description (the universe then stays empty).
    bool start();
    // Waits until the first snapshot is published; false on timeout or
    // when the engine failed.
    bool waitUntilLoaded(std::chrono::milliseconds timeout);

    std::shared_ptr<const UniverseSnapshot> snapshot() const override;
    std::string sourceName() const override { return "engine"; }
    std::vector<DividendEvent> dividends(const std::string& code, int market) const override;

private:
    struct Pending;
    struct BlockSource {
        BlockInfo info;
        std::vector<std::pair<std::string, int>> members;
    };

    static void onReply(void* first, QuoteReply* reply);
    void deliver(const QuoteReply& reply);
    void loaderLoop();
    bool loadBlocks();
    bool refreshMarket();
    // Issues a real-time request of `block` (or of a category's block
    // indices) and waits for its reply.
    std::shared_ptr<Pending> requestBoard(int64_t block, int category, bool identityOnly);
    bool await(const std::shared_ptr<Pending>& pending, std::chrono::milliseconds timeout) const;
    void forget(const std::shared_ptr<Pending>& pending) const;

    Options options_;
    std::thread engineThread_;
    std::thread loaderThread_;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> engineFailed_{false};
    std::atomic<bool> codeTableSeen_{false};

    mutable std::mutex mutex_;  // guards everything below
    mutable std::condition_variable changed_;
    mutable std::unordered_map<const void*, std::shared_ptr<Pending>> pending_;
    std::shared_ptr<const UniverseSnapshot> snapshot_;
    std::vector<BlockSource> blocks_;
    mutable std::map<std::string, std::pair<int64_t, std::vector<DividendEvent>>> dividendCache_;

    static std::atomic<EngineUniverse*> instance_;
};

}  // namespace backoffice
