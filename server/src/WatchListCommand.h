#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace backoffice {

// One queued watch-list edit as the terminal uploads it:
// {"cmd": ..., "code": {"code": ..., "market_id": ...}, "group_id": ..., "group_name": ...},
// and for MOVE an optional "position".
struct WatchListCommand {
    enum class Kind { Rename, Add, Remove, Move, DeleteGroup };

    static constexpr size_t kMaxGroupIdLength = 32;
    static constexpr size_t kMaxGroupNameLength = 32;
    static constexpr int kMaxMarket = 255;

    Kind kind = Kind::Rename;
    std::string groupId;
    std::optional<std::string> groupName;
    std::string code;
    int market = 0;
    // MOVE only: the 0-based place in the target group after the move;
    // absent means the front. Any place past the end means the end.
    std::optional<int64_t> position;

    // Accepts "RENAME", "ADD", "DEL" (also "DELETE", "REMOVE"), "MOVE" and
    // "DELGROUP", in any letter case. group_id, market_id and position may be
    // JSON strings or integers (the terminal's local store keeps ids as text,
    // its first login sends numbers); a position is a non-negative decimal.
    // DELGROUP reads only group_id. On failure returns nullopt and sets
    // `error`.
    static std::optional<WatchListCommand> fromJson(const nlohmann::json& item, std::string& error);
};

}  // namespace backoffice
