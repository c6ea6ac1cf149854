#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace backoffice {

class SqliteDatabase;

// The stock-picking strategies a user saved, so they follow the account to
// another machine. A strategy has the id "TS-<n>" (n unique on this server),
// a name unique for its user and a definition: the picking tool's JSON
// object, stored as the tool sent it. Saving a strategy grants its owner the
// right "CND-" + id until the account's end date, the right a strategy
// action is checked against.
class StrategyStore {
public:
    static constexpr int kMaxStrategies = 100;
    static constexpr size_t kMaxNameLength = 32;
    static constexpr size_t kMaxDefinitionBytes = 16 * 1024;
    static constexpr const char* kIdPrefix = "TS-";
    static constexpr const char* kRightPrefix = "CND-";

    explicit StrategyStore(SqliteDatabase& db) : db_(db) {}

    // [{"id", "name", "definition", "updated_at"}], oldest first.
    nlohmann::json list(int64_t userId);

    // Stores a new strategy (no id) or replaces the user's strategy `id`;
    // answers the stored record. Throws ApiError for an unknown id, a name
    // another strategy of the user has, or the limit reached. Run inside
    // the caller's transaction.
    nlohmann::json save(int64_t userId, const std::string& endDate, const std::optional<std::string>& id,
                        const std::string& name, const nlohmann::json& definition, int64_t now);

    // False when the user has no strategy `id`.
    bool remove(int64_t userId, const std::string& id);

    // The row number of an id "TS-<n>"; no value for any other text.
    static std::optional<int64_t> rowOf(const std::string& id);

private:
    nlohmann::json record(int64_t row);
    bool nameTaken(int64_t userId, const std::string& name, int64_t exceptRow);
    int count(int64_t userId);

    SqliteDatabase& db_;
};

}  // namespace backoffice
