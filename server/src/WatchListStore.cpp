/*
 * Keeps each user's watch-list in two SQLite tables: watch_groups, ordered by a position column,
 * and watch_entries, ordered within a group by a per-user seq. apply runs the commands in order
 * through the private helpers. These share the lookups isWatched and groupExists, the limit checks
 * made before inserts, and nextSeq. Any ApiError is re-thrown with the command's 1-based number,
 * leaving the caller to roll back the batch. groups reads everything back in the reply's shape.
 */
#include "WatchListStore.h"

#include "ApiError.h"
#include "SqliteDatabase.h"
#include "SqliteStatement.h"

#include <map>
#include <utility>
#include <vector>

namespace backoffice {

namespace {

// Binds the user id as the only parameter and returns the first column of the first row; it is
// used only for COUNT and COALESCE queries, which always yield one row.
int64_t scalar(SqliteDatabase& db, const char* sql, int64_t userId) {
    SqliteStatement stmt(db, sql);
    stmt.bind(1, userId);
    stmt.step();
    return stmt.columnInt(0);
}

}  // namespace

nlohmann::json WatchListStore::groups(int64_t userId) {
    nlohmann::json result = nlohmann::json::array();
    // Maps each group_id to its index in result so entries can be attached in a single pass.
    std::map<std::string, size_t> indexById;
    {
        SqliteStatement stmt(db_, "SELECT group_id, group_name FROM watch_groups WHERE user_id = ? ORDER BY position");
        stmt.bind(1, userId);
        while (stmt.step()) {
            std::string id = stmt.columnText(0);
            indexById[id] = result.size();
            result.push_back({{"group_id", id}, {"group_name", stmt.columnText(1)}, {"codes", nlohmann::json::array()}});
        }
    }
    // Entries of all groups come in one query, highest seq first, so each group's codes array is
    // already in display order.
    SqliteStatement stmt(db_, "SELECT group_id, code, market FROM watch_entries WHERE user_id = ? ORDER BY seq DESC");
    stmt.bind(1, userId);
    while (stmt.step()) {
        auto it = indexById.find(stmt.columnText(0));
        // An entry whose group has no row is left out of the reply.
        if (it == indexById.end()) continue;
        result[it->second]["codes"].push_back(
            {{"code", stmt.columnText(1)}, {"market_id", std::to_string(stmt.columnInt(2))}});
    }
    return result;
}

void WatchListStore::apply(int64_t userId, const std::vector<WatchListCommand>& commands,
                           const SecurityCheck& knownSecurity) {
    for (size_t i = 0; i < commands.size(); ++i) {
        const WatchListCommand& c = commands[i];
        try {
            bool adds = c.kind == WatchListCommand::Kind::Add || c.kind == WatchListCommand::Kind::Move;
            // An empty knownSecurity skips the check; only ADD and MOVE are checked, so DEL and
            // DELGROUP still work on codes the universe no longer lists.
            if (adds && knownSecurity && !knownSecurity(c.code, c.market)) {
                throw ApiError(400, ApiError::kUnknownSecurity,
                               "未知证券: " + c.code + " 市场 " + std::to_string(c.market));
            }
            switch (c.kind) {
            case WatchListCommand::Kind::Rename: rename(userId, c); break;
            case WatchListCommand::Kind::Add: add(userId, c); break;
            case WatchListCommand::Kind::Move: move(userId, c); break;
            case WatchListCommand::Kind::Remove: remove(userId, c); break;
            case WatchListCommand::Kind::DeleteGroup: deleteGroup(userId, c); break;
            }
        } catch (const ApiError& e) {
            // Only ApiError is renumbered; other exceptions pass through unchanged, and either way
            // the loop stops at that command.
            throw ApiError(e.status(), e.code(), "第 " + std::to_string(i + 1) + " 条命令: " + e.what());
        }
    }
}

void WatchListStore::rename(int64_t userId, const WatchListCommand& c) {
    // RENAME of a group that is not there creates it, subject to the group limit, after every
    // existing group.
    if (!groupExists(userId, c.groupId)) {
        createGroup(userId, c.groupId, *c.groupName);
        return;
    }
    SqliteStatement stmt(db_, "UPDATE watch_groups SET group_name = ? WHERE user_id = ? AND group_id = ?");
    stmt.bind(1, *c.groupName).bind(2, userId).bind(3, c.groupId);
    stmt.run();
}

void WatchListStore::add(int64_t userId, const WatchListCommand& c) {
    // The terminal adds nothing that is already in any group; moving is the
    // only way to change a security's group.
    if (isWatched(userId, c)) return;
    // The group is created before the entry limit is checked, so a limit error can follow a new
    // group; the caller's transaction undoes both.
    ensureGroup(userId, c);
    checkEntryLimit(userId);
    SqliteStatement stmt(db_, "INSERT INTO watch_entries (user_id, group_id, code, market, seq) VALUES (?, ?, ?, ?, ?)");
    // nextSeq is above every seq the user has, so the new entry becomes the first of its group.
    stmt.bind(1, userId).bind(2, c.groupId).bind(3, c.code).bind(4, c.market).bind(5, nextSeq(userId));
    stmt.run();
}

void WatchListStore::move(int64_t userId, const WatchListCommand& c) {
    // Presence is read before ensureGroup, which may create the target group but does not touch
    // entries.
    const bool present = isWatched(userId, c);
    ensureGroup(userId, c);
    if (present) {
        // The row keeps its old seq until placeInGroup restamps it; no limit check is needed
        // because the count does not change.
        SqliteStatement stmt(db_, "UPDATE watch_entries SET group_id = ? WHERE user_id = ? AND code = ? AND market = ?");
        stmt.bind(1, c.groupId).bind(2, userId).bind(3, c.code).bind(4, c.market);
        stmt.run();
    } else {
        checkEntryLimit(userId);
        // Seq 0 lasts only until placeInGroup stamps the row just after.
        SqliteStatement stmt(db_, "INSERT INTO watch_entries (user_id, group_id, code, market, seq) VALUES (?, ?, ?, ?, 0)");
        stmt.bind(1, userId).bind(2, c.groupId).bind(3, c.code).bind(4, c.market);
        stmt.run();
    }
    // No position means the front of the group.
    placeInGroup(userId, c, c.position.value_or(0));
}

// Puts the moved security at `position` of its group by giving it, and the
// securities that stay ahead of it, fresh sequence numbers above every
// other: the moved one the lowest of them, the group's first the highest.
// Only position + 1 rows are written, so a move to the front costs one.
void WatchListStore::placeInGroup(int64_t userId, const WatchListCommand& c, int64_t position) {
    std::vector<std::pair<std::string, int64_t>> ahead;
    // Position 0 needs no neighbours: the moved row alone gets the new top seq.
    if (position > 0) {
        SqliteStatement stmt(db_,
                             "SELECT code, market FROM watch_entries WHERE user_id = ? AND group_id = ? "
                             "AND NOT (code = ? AND market = ?) ORDER BY seq DESC LIMIT ?");
        // The moved security itself is excluded, and LIMIT returns fewer rows when the group is
        // shorter, which places the move at the end.
        stmt.bind(1, userId).bind(2, c.groupId).bind(3, c.code).bind(4, c.market).bind(5, position);
        while (stmt.step()) ahead.emplace_back(stmt.columnText(0), stmt.columnInt(1));
    }
    // Example: the group holds A(9), B(7), C(5), D is moved to position 2 and nextSeq is 10; D
    // gets 10, then B 11 and A 12, giving A, B, D, C.
    int64_t seq = nextSeq(userId);
    SqliteStatement stamp(db_, "UPDATE watch_entries SET seq = ? WHERE user_id = ? AND code = ? AND market = ?");
    stamp.bind(1, seq).bind(2, userId).bind(3, c.code).bind(4, c.market);
    stamp.run();
    // ahead is in display order, so walking it backwards hands the highest seq to the group's
    // first entry.
    for (auto it = ahead.rbegin(); it != ahead.rend(); ++it) {
        // reset lets the one prepared statement be bound again for each row.
        stamp.reset();
        stamp.bind(1, ++seq).bind(2, userId).bind(3, it->first).bind(4, it->second);
        stamp.run();
    }
}

void WatchListStore::remove(int64_t userId, const WatchListCommand& c) {
    // Removes the security from whatever group holds it; the command's group_id is not used.
    SqliteStatement stmt(db_, "DELETE FROM watch_entries WHERE user_id = ? AND code = ? AND market = ?");
    stmt.bind(1, userId).bind(2, c.code).bind(3, c.market);
    stmt.run();
}

// A group that is not there is no error: the terminal's queue may be sent
// twice when an answer is lost, and the second deletion must do no harm.
void WatchListStore::deleteGroup(int64_t userId, const WatchListCommand& c) {
    // Entries are deleted first so none are left pointing at the removed group.
    SqliteStatement entries(db_, "DELETE FROM watch_entries WHERE user_id = ? AND group_id = ?");
    entries.bind(1, userId).bind(2, c.groupId);
    entries.run();
    SqliteStatement group(db_, "DELETE FROM watch_groups WHERE user_id = ? AND group_id = ?");
    group.bind(1, userId).bind(2, c.groupId);
    group.run();
}

bool WatchListStore::isWatched(int64_t userId, const WatchListCommand& c) {
    SqliteStatement stmt(db_, "SELECT 1 FROM watch_entries WHERE user_id = ? AND code = ? AND market = ?");
    stmt.bind(1, userId).bind(2, c.code).bind(3, c.market);
    return stmt.step();
}

bool WatchListStore::groupExists(int64_t userId, const std::string& groupId) {
    SqliteStatement stmt(db_, "SELECT 1 FROM watch_groups WHERE user_id = ? AND group_id = ?");
    stmt.bind(1, userId).bind(2, groupId);
    return stmt.step();
}

void WatchListStore::createGroup(int64_t userId, const std::string& groupId, const std::string& name) {
    // With the count compared by >=, a user who already has kMaxGroups groups cannot create
    // another.
    if (scalar(db_, "SELECT COUNT(*) FROM watch_groups WHERE user_id = ?", userId) >= kMaxGroups) {
        throw ApiError(400, ApiError::kLimitExceeded, "分组数量已达上限 " + std::to_string(kMaxGroups));
    }
    // New groups go after every existing one; a user's first group gets position 1.
    int64_t position = scalar(db_, "SELECT COALESCE(MAX(position), 0) + 1 FROM watch_groups WHERE user_id = ?", userId);
    SqliteStatement stmt(db_, "INSERT INTO watch_groups (user_id, group_id, group_name, position) VALUES (?, ?, ?, ?)");
    stmt.bind(1, userId).bind(2, groupId).bind(3, name).bind(4, position);
    stmt.run();
}

void WatchListStore::checkEntryLimit(int64_t userId) {
    // Checked only before inserts, so a user at kMaxEntries can still move a watched security but
    // cannot add one.
    if (scalar(db_, "SELECT COUNT(*) FROM watch_entries WHERE user_id = ?", userId) >= kMaxEntries) {
        throw ApiError(400, ApiError::kLimitExceeded, "自选股数量已达上限 " + std::to_string(kMaxEntries));
    }
}

void WatchListStore::ensureGroup(int64_t userId, const WatchListCommand& c) {
    if (groupExists(userId, c.groupId)) return;
    // Without a name the group cannot be created, so a command naming an unknown group id fails
    // here.
    if (!c.groupName) throw ApiError(400, ApiError::kNotFound, "分组不存在: " + c.groupId);
    createGroup(userId, c.groupId, *c.groupName);
}

int64_t WatchListStore::nextSeq(int64_t userId) {
    // Taken over all the user's entries, not one group, so each stamp is above every seq in any
    // group; a user with no entries gets 1.
    return scalar(db_, "SELECT COALESCE(MAX(seq), 0) + 1 FROM watch_entries WHERE user_id = ?", userId);
}

}  // namespace backoffice
