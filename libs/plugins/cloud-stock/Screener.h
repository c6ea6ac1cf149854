#pragma once

#include <atomic>
#include <cstddef>
#include <vector>

#include "ScreenStrategy.h"
#include "SecurityData.h"

namespace screening {

// Where the screener gets each security: its bars, shares, memberships and
// the formula outputs `strategy` reads. Called from the worker threads at
// once (for different indexes), so it must be safe for that. `into` is the
// worker's own record, reused from one security to the next.
class SecuritySource {
public:
    virtual ~SecuritySource() = default;
    virtual size_t count() const = 0;
    // False when the security cannot be screened (no bars); it then does
    // not match.
    virtual bool load(size_t index, const Strategy& strategy, SecurityData& into) = 0;
};

// Runs a strategy over every security of a source on worker threads.
// run() blocks until every security is screened or cancel() was called;
// cancel() and screened() may be called from any thread meanwhile.
class Screener {
public:
    struct Result {
        std::vector<size_t> matches;  // source indexes, ascending
        size_t screened = 0;
        bool cancelled = false;
    };

    explicit Screener(int threads);

    Result run(SecuritySource& source, const Strategy& strategy);
    void cancel() { m_cancelled.store(true); }
    size_t screened() const { return m_screened.load(); }

private:
    void work(SecuritySource& source, const Strategy& strategy, std::vector<char>& matched);

    int m_threads;
    std::atomic<size_t> m_next{0};
    std::atomic<size_t> m_screened{0};
    std::atomic<bool> m_cancelled{false};
};

}  // namespace screening
