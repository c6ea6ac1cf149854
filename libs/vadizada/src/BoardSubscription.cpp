/*
 * Builds paged real-time snapshots of a board of securities for one subscription. deliver resolves
 * the board from the settings, sorts it, cuts out the asked page, fills one record per row and
 * sends them in one reply. It remembers a signature of the whole sorted board, so that refresh,
 * called later, redelivers only when a quote version on that board has changed.
 */
#include "BoardSubscription.h"

#include <algorithm>

#include "MarketFields.h"
#include "SimMarket.h"
#include "SnapshotFiller.h"

namespace vadizada {

void BoardSubscription::resolve(std::vector<int>& out) const {
    const Universe& u = market_.universe();
    out.clear();
    // Codes the universe does not know are skipped, so the board may be shorter than the code
    // list.
    auto addKeys = [&] {
        for (const auto& k : settings_.codes) {
            const int n = u.find(k);
            if (n >= 0) out.push_back(n);
        }
    };
    auto addBlockMembers = [&] {
        const int b = u.findBlock(settings_.block);
        // Replaces out wholesale with the block's member list; an unknown block leaves out empty.
        if (b >= 0) out = u.blockAt(b).members;
    };
    auto addCategory = [&] {
        for (int b = 0; b < u.blockCount(); ++b) {
            const Block& block = u.blockAt(b);
            if (block.category == settings_.category && block.indexSecurity >= 0) out.push_back(block.indexSecurity);
        }
    };
    switch (settings_.option) {
        case QUOTE_OPTION_BLOCK:
            // A block id takes precedence over a category; with neither set the board is empty.
            if (settings_.block != 0) addBlockMembers();
            else if (settings_.category != 0) addCategory();
            break;
        case QUOTE_OPTION_OWNER_BLOCKS:
            if (!settings_.codes.empty()) {
                // Only the first code counts: the board lists the index securities of the blocks
                // holding that security, minus the security itself, filtered by category when one
                // is given.
                const int n = u.find(settings_.codes.front());
                for (int b : u.blocksOf(n)) {
                    const Block& block = u.blockAt(b);
                    if (block.indexSecurity >= 0 && block.indexSecurity != n &&
                        (settings_.category == 0 || block.category == settings_.category))
                        out.push_back(block.indexSecurity);
                }
            }
            break;
        case QUOTE_OPTION_LIST:
            if (!settings_.codes.empty()) addKeys();
            else if (settings_.block != 0) addBlockMembers();
            else if (settings_.category != 0) addCategory();
            break;
        default: addKeys(); break;
    }
}

void BoardSubscription::sortRows() {
    const int field = settings_.sortField;
    const int order = settings_.sortOrder;
    if (order == QUOTE_SORT_NONE) return;
    const Universe& u = market_.universe();
    const auto& quotes = market_.quotes();
    if (SnapshotFiller::isTextField(field)) {
        std::stable_sort(rows_.begin(), rows_.end(), [&](int a, int b) {
            const int c = SnapshotFiller::compareText(field, u.at(a), u.at(b));
            return order == QUOTE_SORT_ASCENDING ? c < 0 : c > 0;
        });
        return;
    }
    // Keys are computed once per row into the reused keyed_ buffer rather than inside the
    // comparator; the sorted order is then copied back into rows_.
    keyed_.clear();
    keyed_.reserve(rows_.size());
    for (int n : rows_) keyed_.emplace_back(SnapshotFiller::sortKey(field, u.at(n), quotes[static_cast<size_t>(n)]), n);
    // Ties keep board order (the pair's second member is not compared).
    if (order == QUOTE_SORT_ASCENDING)
        std::stable_sort(keyed_.begin(), keyed_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    else
        std::stable_sort(keyed_.begin(), keyed_.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t i = 0; i < keyed_.size(); ++i) rows_[i] = keyed_[i].second;
}

uint64_t BoardSubscription::signature() const {
    // Seeding with the row count makes boards of different lengths differ; each row then folds in
    // its quote version and security number, so a version bump or a change of order alters the
    // value.
    uint64_t sig = static_cast<uint64_t>(rows_.size()) * 0x9E3779B97F4A7C15ull;
    const auto& quotes = market_.quotes();
    for (int n : rows_) sig = sig * 31 + quotes[static_cast<size_t>(n)].version + static_cast<uint64_t>(n);
    return sig;
}

void BoardSubscription::deliver() {
    resolve(rows_);
    sortRows();
    const int total = static_cast<int>(rows_.size());
    // Example: 10 rows, pageFirst 12 and pageCount 5 give first 5 and n 5, the last full page;
    // pageCount 0 means the whole board, and a negative pageFirst starts at 0.
    int first = std::max(0, settings_.pageFirst);
    const int count = settings_.pageCount > 0 ? settings_.pageCount : total;
    if (first >= total) first = std::max(0, total - count);
    const int n = std::max(0, std::min(count, total - first));
    // An empty field list means every market field; otherwise the listed ids are OR-ed into one
    // bit mask.
    const uint64_t fields = settings_.fields.empty() ? MarketFields::all() : [&] {
        uint64_t f = 0;
        for (uint16_t id : settings_.fields) f |= MarketFields::bit(id);
        return f;
    }();
    records_.resize(static_cast<size_t>(n));
    const Universe& u = market_.universe();
    for (int i = 0; i < n; ++i) {
        const int sec = rows_[static_cast<size_t>(first + i)];
        const Security& s = u.at(sec);
        SnapshotFiller::fill(records_[static_cast<size_t>(i)], s, market_.quotes()[static_cast<size_t>(sec)], fields,
                             s.blockId);
    }
    lastSignature_ = signature();
    ctx_->deliveredFirst.store(first);
    ctx_->total.store(total);
    QuoteReply reply{};
    reply.type = QUOTE_REPLY_REALTIME;
    reply.count = static_cast<uint32_t>(n);
    reply.body = records_.data();
    send(reply);
}

void BoardSubscription::start() { deliver(); }

void BoardSubscription::refresh() {
    // A subscription that is not live never redelivers; the check uses the rows of the last
    // delivery and does not re-resolve membership.
    if (!live_) return;
    if (signature() == lastSignature_) return;
    deliver();
}

}  // namespace vadizada
