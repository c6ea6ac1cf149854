/*
 * Turns one uploaded JSON edit into a WatchListCommand. fromJson checks the object shape and the
 * cmd name, then runs the field readers that the command's kind needs in a fixed order. It stops
 * at the first reader that fails, so `error` holds only that problem. The readers accept group
 * ids, markets and positions as JSON strings or integers and normalize them: ids become decimal
 * text, and markets become a number from 0 to kMaxMarket.
 */
#include "WatchListCommand.h"

#include "TextRules.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace backoffice {

namespace {

// text is taken by value so it can be upper-cased in place; "move", "Move" and "MOVE" all give
// Kind::Move.
std::optional<WatchListCommand::Kind> kindFromText(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    if (text == "RENAME") return WatchListCommand::Kind::Rename;
    if (text == "ADD") return WatchListCommand::Kind::Add;
    if (text == "DEL" || text == "DELETE" || text == "REMOVE") return WatchListCommand::Kind::Remove;
    if (text == "MOVE") return WatchListCommand::Kind::Move;
    if (text == "DELGROUP") return WatchListCommand::Kind::DeleteGroup;
    return std::nullopt;
}

// A JSON string or integer as text; nullopt for anything else, and for an
// integer past the signed 64-bit range (read as signed, it would wrap).
std::optional<std::string> textOrInteger(const nlohmann::json& value) {
    if (value.is_string()) return value.get<std::string>();
    // An unsigned value one past the int64 maximum is refused here rather than being read back as
    // a negative number.
    if (value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
        return std::nullopt;
    }
    // In-range integers, stored signed or unsigned, become decimal text, so 7 and "7" give the
    // same result; floats and booleans fall through to nullopt.
    if (value.is_number_integer()) return std::to_string(value.get<long long>());
    return std::nullopt;
}

bool readGroupId(const nlohmann::json& item, bool required, WatchListCommand& out, std::string& error) {
    auto it = item.find("group_id");
    // Absent and null are treated alike; when the field is optional the command keeps an empty
    // groupId.
    if (it == item.end() || it->is_null()) {
        if (required) error = "缺少 group_id";
        return !required;
    }
    auto text = textOrInteger(*it);
    if (!text || !TextRules::isCleanText(*text, WatchListCommand::kMaxGroupIdLength)) {
        error = "group_id 无效";
        return false;
    }
    // The numeric form is stored as its decimal text, so both spellings of an id match the same
    // row.
    out.groupId = *text;
    return true;
}

bool readGroupName(const nlohmann::json& item, bool required, WatchListCommand& out, std::string& error) {
    auto it = item.find("group_name");
    // When the name is optional an empty string also counts as absent, so groupName stays unset
    // and ensureGroup later refuses an unknown group instead of creating one with no name.
    if (it == item.end() || it->is_null() || (it->is_string() && it->get<std::string>().empty() && !required)) {
        if (required) error = "缺少 group_name";
        return !required;
    }
    if (!it->is_string() || !TextRules::isCleanText(it->get<std::string>(), WatchListCommand::kMaxGroupNameLength)) {
        error = "group_name 无效（1-32 个字符）";
        return false;
    }
    out.groupName = it->get<std::string>();
    return true;
}

bool readSecurity(const nlohmann::json& item, WatchListCommand& out, std::string& error) {
    auto it = item.find("code");
    // The security is a nested object holding its own "code" and "market_id".
    if (it == item.end() || !it->is_object()) {
        error = "缺少 code 对象";
        return false;
    }
    auto code = it->find("code");
    if (code == it->end() || !code->is_string() || !TextRules::isSecurityCode(code->get<std::string>())) {
        error = "证券代码无效";
        return false;
    }
    auto market = it->find("market_id");
    // A missing market_id gives no text and fails below, as does a float.
    std::optional<std::string> marketText = market == it->end() ? std::nullopt : textOrInteger(*market);
    long long marketValue = 0;
    // Integer markets pass through text as well, so 1 and "1" both parse; the range check keeps
    // the value within 0 to kMaxMarket, which makes the int cast below lossless.
    if (!marketText || !TextRules::parseInt(*marketText, 0, WatchListCommand::kMaxMarket, marketValue)) {
        error = "market_id 无效";
        return false;
    }
    out.code = code->get<std::string>();
    out.market = static_cast<int>(marketValue);
    return true;
}

// Optional; JSON null counts as absent. A JSON integer beyond the int64
// range is past any group's end and is kept as the largest place.
bool readPosition(const nlohmann::json& item, WatchListCommand& out, std::string& error) {
    auto it = item.find("position");
    if (it == item.end() || it->is_null()) return true;
    if (it->is_number_unsigned()) {
        uint64_t value = it->get<uint64_t>();
        // The uint64 maximum, for example, is clamped to the int64 maximum, which the LIMIT in
        // placeInGroup treats as past the group's end.
        out.position = static_cast<int64_t>(std::min<uint64_t>(value, std::numeric_limits<int64_t>::max()));
        return true;
    }
    // A negative integer skips this branch and, not being a string, is rejected below.
    if (it->is_number_integer() && it->get<int64_t>() >= 0) {
        out.position = it->get<int64_t>();
        return true;
    }
    long long value = 0;
    // A string position must parse as a non-negative integer, the same range the numeric branches
    // allow.
    if (!it->is_string() || !TextRules::parseInt(it->get<std::string>(), 0, std::numeric_limits<long long>::max(), value)) {
        error = "position 无效（应为不小于 0 的整数）";
        return false;
    }
    out.position = value;
    return true;
}

}  // namespace

std::optional<WatchListCommand> WatchListCommand::fromJson(const nlohmann::json& item, std::string& error) {
    if (!item.is_object()) {
        error = "命令应为对象";
        return std::nullopt;
    }
    auto cmd = item.find("cmd");
    if (cmd == item.end() || !cmd->is_string()) {
        error = "缺少 cmd";
        return std::nullopt;
    }
    auto kind = kindFromText(cmd->get<std::string>());
    if (!kind) {
        error = "未知的命令: " + cmd->get<std::string>();
        return std::nullopt;
    }
    WatchListCommand out;
    out.kind = *kind;
    bool ok = false;
    // Each kind reads only the fields it uses; the && chain stops at the first failure, so a later
    // reader cannot overwrite error.
    switch (out.kind) {
    case Kind::Rename:
        ok = readGroupId(item, true, out, error) && readGroupName(item, true, out, error);
        break;
    // ADD and MOVE accept an optional group_name, used only to create the target group if it does
    // not exist yet.
    case Kind::Add:
        ok = readGroupId(item, true, out, error) && readGroupName(item, false, out, error) &&
             readSecurity(item, out, error);
        break;
    case Kind::Move:
        ok = readGroupId(item, true, out, error) && readGroupName(item, false, out, error) &&
             readSecurity(item, out, error) && readPosition(item, out, error);
        break;
    case Kind::DeleteGroup:
        ok = readGroupId(item, true, out, error);
        break;
    case Kind::Remove:
        // DEL needs no group: the store removes the security by code and market from whichever
        // group holds it.
        ok = readGroupId(item, false, out, error) && readSecurity(item, out, error);
        break;
    }
    if (!ok) return std::nullopt;
    return out;
}

}  // namespace backoffice
