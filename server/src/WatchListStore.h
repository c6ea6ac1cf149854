#pragma once

#include "WatchListCommand.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace backoffice {

class SqliteDatabase;

// Watch-list groups and their securities. A security sits in at most one
// group of a user, as in the terminal's document; a group lists its
// securities by descending `seq`, so the newest addition comes first and a
// move re-stamps the securities it passes.
class WatchListStore {
public:
    static constexpr int kMaxGroups = 64;
    static constexpr int kMaxEntries = 5000;

    using SecurityCheck = std::function<bool(const std::string& code, int market)>;

    explicit WatchListStore(SqliteDatabase& db) : db_(db) {}

    // The "result" array: [{"group_id", "group_name", "codes": [{"code", "market_id"}]}].
    nlohmann::json groups(int64_t userId);

    // Applies the commands in order. Throws ApiError at the first command
    // that cannot be applied; the caller's transaction then undoes the rest.
    // `knownSecurity` rejects additions of codes the exchange does not list.
    void apply(int64_t userId, const std::vector<WatchListCommand>& commands, const SecurityCheck& knownSecurity);

private:
    void rename(int64_t userId, const WatchListCommand& c);
    void add(int64_t userId, const WatchListCommand& c);
    void move(int64_t userId, const WatchListCommand& c);
    void placeInGroup(int64_t userId, const WatchListCommand& c, int64_t position);
    void remove(int64_t userId, const WatchListCommand& c);
    void deleteGroup(int64_t userId, const WatchListCommand& c);
    bool isWatched(int64_t userId, const WatchListCommand& c);
    bool groupExists(int64_t userId, const std::string& groupId);
    void createGroup(int64_t userId, const std::string& groupId, const std::string& name);
    void checkEntryLimit(int64_t userId);
    void ensureGroup(int64_t userId, const WatchListCommand& c);
    int64_t nextSeq(int64_t userId);

    SqliteDatabase& db_;
};

}  // namespace backoffice
