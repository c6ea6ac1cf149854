/*
 * Runs a strategy over all securities of a source with a pool of threads, the calling thread
 * included. The threads pull indexes from one shared atomic counter until the indexes run out or
 * cancel() is called. Each worker loads into its own record and sets only the flag of the index it
 * took. After the join, the flags become an ascending list of matching indexes.
 */
#include "Screener.h"

#include <algorithm>
#include <thread>

#include "ConditionEvaluator.h"

namespace screening {

Screener::Screener(int threads) : m_threads(std::max(1, threads)) {}

Screener::Result Screener::run(SecuritySource& source, const Strategy& strategy) {
    // The counters are reset for each run. The cancel flag is never reset, so after cancel() every
    // later run stops before taking an index.
    m_next.store(0);
    m_screened.store(0);
    const size_t total = source.count();
    // One flag per security, written by the worker that took it.
    std::vector<char> matched(total, 0);
    std::vector<std::thread> workers;
    for (int i = 1; i < m_threads; ++i) workers.emplace_back([&] { work(source, strategy, matched); });
    work(source, strategy, matched);
    for (std::thread& worker : workers) worker.join();

    Result result;
    result.screened = m_screened.load();
    result.cancelled = m_cancelled.load();
    for (size_t i = 0; i < total; ++i) {
        if (matched[i]) result.matches.push_back(i);
    }
    return result;
}

void Screener::work(SecuritySource& source, const Strategy& strategy, std::vector<char>& matched) {
    SecurityData security;
    const size_t total = matched.size();
    while (!m_cancelled.load(std::memory_order_relaxed)) {
        const size_t index = m_next.fetch_add(1);
        if (index >= total) return;
        if (source.load(index, strategy, security) && ConditionEvaluator::matches(strategy, security))
            matched[index] = 1;
        // Securities that fail to load or do not match are counted too.
        m_screened.fetch_add(1);
    }
}

}  // namespace screening
