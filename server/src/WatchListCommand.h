#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace backoffice {

// One queued watch-list edit as the terminal uploads it:
// {"cmd": ..., "code": {"code": ..., "market_id": ...}, "group_id": ..., "group_name": ...}.
struct WatchListCommand {
    enum class Kind { Rename, Add, Remove, Move };

    static constexpr size_t kMaxGroupIdLength = 32;
    static constexpr size_t kMaxGroupNameLength = 32;
    static constexpr int kMaxMarket = 255;

    Kind kind = Kind::Rename;
    std::string groupId;
    std::optional<std::string> groupName;
    std::string code;
    int market = 0;

    // Accepts "RENAME", "ADD", "DEL" (also "DELETE", "REMOVE") and "MOVE",
    // in any letter case. group_id and market_id may be JSON strings or
    // integers (the terminal's local store keeps them as text, its first
    // login sends numbers). On failure returns nullopt and sets `error`.
    static std::optional<WatchListCommand> fromJson(const nlohmann::json& item, std::string& error);
};

}  // namespace backoffice
