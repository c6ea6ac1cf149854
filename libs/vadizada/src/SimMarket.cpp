/*
 * Builds the simulated market from its options and keeps it in step with loaded reference data.
 * The constructor makes the clock and a universe from the seed and stock count, then market
 * factors, history and a LiveMarket that writes quotes_, all cut at the clock's start.
 * applyReferenceData() merges block overlays, margin flags and ratings from ReferenceData into the
 * universe once per data version, creating block index securities where needed, and republishes
 * the catalogue that other threads read. The members the body uses (clock_, universe_) are set in
 * the initializer list before it runs.
 */
#include "SimMarket.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "Catalogue.h"
#include "ReferenceData.h"
#include "UniverseBuilder.h"

namespace vadizada {

SimMarket::SimMarket(const SimOptions& options)
    : options_(options),
      clock_(options.clock, options.start, options.speed),
      universe_(UniverseBuilder(options.seed, options.stocks).build()) {
    // Read once, so open() starts the live day at the same moment the history was cut for.
    startMs_ = clock_.nowMs();
    // Factors are built for days up to the one before the start's trading day; history and the
    // live market are built on top of them, in this order.
    factors_ = std::make_unique<MarketFactors>(options.seed, LiveMarket::dayIndexAt(startMs_) - 1);
    history_ = std::make_unique<HistoryStore>(universe_, *factors_);
    live_ = std::make_unique<LiveMarket>(universe_, quotes_, *history_, *factors_, options.seed);
}

void SimMarket::open() {
    // Open at the time the history was cut for, then catch up with the clock
    // (which may have crossed into the next day meanwhile).
    live_->start(startMs_);
    live_->advance(clock_.nowMs());
}

bool SimMarket::advance() { return live_->advance(clock_.nowMs()); }

void SimMarket::applyBlock(const BlockOverlay& o) {
    Universe& u = universe_;
    // An unknown block id creates a block, named from the overlay or, without a name, from a fixed
    // prefix and the id.
    int b = u.findBlock(o.id);
    if (b < 0) {
        Block nb;
        nb.id = o.id;
        nb.category = o.category;
        nb.name = u.intern(o.name.empty() ? "板块" + std::to_string(o.id) : o.name);
        b = u.addBlock(nb);
        // A block that cannot be added leaves this overlay unapplied.
        if (b < 0) return;
    } else if (!o.name.empty()) {
        u.blockAt(b).name = u.intern(o.name);
    }
    Block& block = u.blockAt(b);
    if (!o.indexCode.empty()) {
        const int existing = u.find(o.indexCode.c_str(), o.indexMarket);
        // An existing index security with the code is linked, and takes this block's id only if it
        // had none; a non-index security with the code links nothing.
        if (existing >= 0 && u.at(existing).isIndex()) {
            block.indexSecurity = existing;
            if (u.at(existing).blockId == 0) u.at(existing).blockId = block.id;
        } else if (existing < 0) {
            Security s;
            std::memcpy(s.info.code, o.indexCode.data(), std::min(o.indexCode.size(), sizeof s.info.code));
            s.info.market = static_cast<int8_t>(o.indexMarket);
            std::memcpy(s.info.name, block.name, std::min(std::strlen(block.name), sizeof s.info.name - 1));
            // The pinyin is "BK" and the last four digits of the id: id 1234567 gives "BK4567".
            const std::string pinyin = "BK" + std::to_string(o.id % 10000);
            std::memcpy(s.info.pinyin, pinyin.data(), std::min(pinyin.size(), sizeof s.info.pinyin));
            s.info.decimal = 2;
            s.info.type = QUOTE_SECURITY_INDEX;
            s.board = Board::BlockIndex;
            s.blockId = block.id;
            // Multiplying by this constant gives each block's index a distinct seed derived from
            // its id.
            s.seed = static_cast<uint64_t>(o.id) * 0x9E3779B97F4A7C15ull;
            s.anchorPrice = 1000.0;
            s.limitRate = 0;
            s.listDate = 20050104;
            const int n = u.addSecurity(s);
            u.blockAt(b).indexSecurity = n;
        }
    }
    Block& blk = u.blockAt(b);
    if (o.hasCodes) {
        std::vector<int> list;
        for (const auto& key : o.keys) {
            // The byte at position 16 of a key carries the market number; keys the universe does
            // not know are skipped.
            const int n = u.find(key.c_str(), static_cast<unsigned char>(key[16]));
            if (n >= 0) list.push_back(n);
        }
        // Replace sets the list, Add appends it without checking for members already present, and
        // any other mode removes the listed securities.
        if (o.mode == BlockOverlay::Mode::Replace) {
            blk.members = list;
        } else if (o.mode == BlockOverlay::Mode::Add) {
            blk.members.insert(blk.members.end(), list.begin(), list.end());
        } else {
            std::unordered_set<int> drop(list.begin(), list.end());
            std::vector<int> kept;
            for (int m : blk.members)
                if (!drop.count(m)) kept.push_back(m);
            blk.members = kept;
        }
    }
    // A block that still has no index security gets one, so that it shows on
    // the sector boards of its category.
    if (blk.indexSecurity < 0 && blk.category != QUOTE_CATEGORY_MARKET) {
        for (int k = 0; k < 10000; ++k) {
            char code[16];
            std::snprintf(code, sizeof code, "88%04d", static_cast<int>((o.id + k) % 10000));
            if (u.find(code, 1) >= 0) continue;
            BlockOverlay copy;
            copy.id = o.id;
            copy.indexCode = code;
            copy.indexMarket = 1;
            applyBlock(copy);
            break;
        }
    }
}

bool SimMarket::applyReferenceData() {
    ReferenceData& ref = ReferenceData::instance();
    const uint64_t version = ref.version();
    // Nothing is applied twice: an unchanged version returns at once.
    if (version == appliedVersion_) return false;
    appliedVersion_ = version;
    const int before = universe_.size();
    // Only the overlays loaded since the last call are applied; appliedBlocks_ counts those
    // already done.
    auto overlays = ref.blocksSince(appliedBlocks_);
    appliedBlocks_ += overlays.size();
    for (const auto& o : overlays) applyBlock(o);
    // Memberships are rebuilt once, after every overlay has changed the block lists.
    universe_.rebuildMemberships();
    for (const auto& kv : ref.margins()) {
        const int n = universe_.find(kv.first.c_str(), static_cast<unsigned char>(kv.first[16]));
        // Any non-zero value marks a security as margin eligible; margins and ratings are applied
        // in full on every new version.
        if (n >= 0) universe_.at(n).margin = kv.second != 0;
    }
    for (const auto& kv : ref.ratings()) {
        const int n = universe_.find(kv.first.c_str(), static_cast<unsigned char>(kv.first[16]));
        if (n >= 0) universe_.at(n).rating = static_cast<int8_t>(kv.second);
    }
    live_->grow();
    publishCatalogue();
    // Block loads may rename or add securities; receivers that came late
    // (the terminal builds its dictionary right after loading the blocks)
    // get the table once more.
    return universe_.size() != before || !overlays.empty();
}

void SimMarket::publishCatalogue() const {
    std::unordered_set<std::string> margin;
    std::unordered_map<std::string, int64_t> indexBlocks;
    std::unordered_set<std::string> keys;
    for (const auto& s : universe_.securities()) {
        // The 16-byte code is copied into 17 zeroed bytes so a full-length code is still
        // terminated when the key is built.
        char code[17] = {0};
        std::memcpy(code, s.info.code, 16);
        const std::string key = Universe::keyOf(code, s.info.market);
        keys.insert(key);
        if (s.margin) margin.insert(key);
        // Only index securities tied to a block are listed.
        if (s.isIndex() && s.blockId != 0) indexBlocks.emplace(key, s.blockId);
    }
    Catalogue::instance().publish(std::move(margin), std::move(indexBlocks), std::move(keys));
}

}  // namespace vadizada
