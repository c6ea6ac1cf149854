/*
 * Converts a subscription context's settings to and from one JSON object. toJson writes every
 * setting under fixed keys, with each code as an object of code and market and the fields as an
 * array of ids. fromJson parses into a local ContextSettings that starts from its defaults, so an
 * absent key keeps its default. Each present key has its type and range checked through intIn and
 * the static valid checks. Only when every check passes is the result moved into out, so a failed
 * parse leaves out as it was.
 */
#include "ContextSettings.h"

#include <cstring>

#include <nlohmann/json.hpp>

#include "MarketFields.h"

namespace vadizada {
namespace {
using nlohmann::json;

// An absent key counts as success and leaves out unchanged, so callers preload out with the value
// to keep. A present key must be an integer within [lo, hi] inclusive; for example lo 0, hi 2 and
// a value of 3 returns false without writing out.
bool intIn(const json& obj, const char* key, int64_t lo, int64_t hi, int64_t& out) {
    if (!obj.contains(key)) return true;
    const json& v = obj[key];
    if (!v.is_number_integer()) return false;
    const int64_t x = v.get<int64_t>();
    if (x < lo || x > hi) return false;
    out = x;
    return true;
}

// Appends one key per array element, and any malformed element fails the whole list; fromJson then
// drops whatever was appended with its local copy. The market comes from "market" if present,
// otherwise from "market_id", which may be an integer or a string of one to three decimal digits
// such as "17". With neither key the market stays -1 and the element is rejected further down.
bool readCodes(const json& list, std::vector<QuoteCodeKey>& out) {
    if (!list.is_array()) return false;
    for (const auto& e : list) {
        if (!e.is_object() || !e.contains("code") || !e["code"].is_string()) return false;
        const std::string code = e["code"].get<std::string>();
        // Capped at 16 bytes, the length toJson reads back with strnlen, so a full 16-byte code
        // needs no terminator.
        if (code.size() > 16) return false;
        int64_t market = -1;
        if (e.contains("market")) {
            if (!intIn(e, "market", 0, 127, market)) return false;
        } else if (e.contains("market_id")) {
            const json& m = e["market_id"];
            if (m.is_number_integer()) market = m.get<int64_t>();
            else if (m.is_string() && !m.get<std::string>().empty() && m.get<std::string>().size() <= 3 &&
                     m.get<std::string>().find_first_not_of("0123456789") == std::string::npos)
                market = std::stoi(m.get<std::string>());
            else return false;
        }
        // Also rejects a market_id integer or a digit string such as "999" outside 0..127, which
        // the branch above does not range-check, and an element with no market at all.
        if (market < 0 || market > 127) return false;
        // Zero-initialised so a code shorter than 16 bytes is followed by zero bytes, where
        // strnlen in toJson stops.
        QuoteCodeKey k{};
        std::memcpy(k.code, code.data(), code.size());
        k.market = static_cast<int8_t>(market);
        out.push_back(k);
    }
    return true;
}
}  // namespace

bool ContextSettings::validType(int type) {
    return type == QUOTE_TYPE_MARKET || type == QUOTE_TYPE_DIVIDEND || type == QUOTE_TYPE_STOCK_TIP;
}

bool ContextSettings::validPeriod(int period) { return period >= QUOTE_PERIOD_REALTIME && period <= QUOTE_PERIOD_MONTH; }

// The order must lie between descending and none. A real order also needs a field that
// MarketFields maps to a slot, while QUOTE_SORT_NONE accepts any field.
bool ContextSettings::validSort(int field, int order) {
    return order >= QUOTE_SORT_DESCENDING && order <= QUOTE_SORT_NONE &&
           (order == QUOTE_SORT_NONE || MarketFields::slotOf(field) >= 0);
}

bool ContextSettings::validOption(int option) { return option >= 0 && option <= 0xFFFF; }

// Uses the same keys fromJson reads. userData is widened to int64_t so the pointer-sized value is
// written as a signed integer.
std::string ContextSettings::toJson() const {
    json j;
    j["version"] = 1;
    j["type_"] = type;
    j["peroid_"] = period;
    json codeList = json::array();
    for (const auto& k : codes) {
        const std::string code(k.code, strnlen(k.code, 16));
        codeList.push_back({{"code", code}, {"market", static_cast<int>(k.market)}});
    }
    j["codes_"] = codeList;
    j["block_"] = block;
    j["category_"] = category;
    j["page_"] = {{"no", pageFirst}, {"length", pageCount}};
    j["sort_"] = {{"field", sortField}, {"order", sortOrder}};
    j["option_"] = option;
    j["time_"] = time;
    json f = json::array();
    for (uint16_t id : fields) f.push_back(id);
    j["market_field_"] = f;
    j["user_data_"] = static_cast<int64_t>(userData);
    // Codes are caller bytes: replace invalid UTF-8 instead of failing.
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

bool ContextSettings::fromJson(const char* text, ContextSettings& out) {
    if (!text) return false;
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    ContextSettings s;
    int64_t v = 0;
    // Each int setting is staged through the int64_t v, which is preloaded with the default so an
    // absent key keeps it, and is narrowed only after its range check.
    v = s.type;
    // Bounded to 0..16 first so the int cast cannot wrap; it must then be one of the three known
    // types.
    if (!intIn(j, "type_", 0, 16, v) || !validType(static_cast<int>(v))) return false;
    s.type = static_cast<int>(v);
    v = s.period;
    if (!intIn(j, "peroid_", 0, 1000, v) || !validPeriod(static_cast<int>(v))) return false;
    s.period = static_cast<int>(v);
    if (j.contains("codes_") && !readCodes(j["codes_"], s.codes)) return false;
    if (!intIn(j, "block_", 0, INT64_MAX, s.block)) return false;
    v = s.category;
    if (!intIn(j, "category_", 0, INT32_MAX, v)) return false;
    s.category = static_cast<int>(v);
    if (j.contains("page_")) {
        const json& p = j["page_"];
        if (!p.is_object()) return false;
        v = s.pageFirst;
        // -1 is allowed for no; DetailSubscription reads a negative first row as "the latest
        // page".
        if (!intIn(p, "no", -1, INT32_MAX, v)) return false;
        s.pageFirst = static_cast<int>(v);
        v = s.pageCount;
        if (!intIn(p, "length", 0, INT32_MAX, v)) return false;
        s.pageCount = static_cast<int>(v);
    }
    if (j.contains("sort_")) {
        const json& p = j["sort_"];
        if (!p.is_object()) return false;
        int64_t f = s.sortField, o = s.sortOrder;
        // order is bounded to 0..2 here; validSort then rejects a field with no slot unless the
        // order is none.
        if (!intIn(p, "field", 0, 0xFFFF, f) || !intIn(p, "order", 0, 2, o)) return false;
        if (!validSort(static_cast<int>(f), static_cast<int>(o))) return false;
        s.sortField = static_cast<int>(f);
        s.sortOrder = static_cast<int>(o);
    }
    v = s.option;
    if (!intIn(j, "option_", 0, 0xFFFF, v)) return false;
    s.option = static_cast<int>(v);
    if (!intIn(j, "time_", 0, INT64_MAX, s.time)) return false;
    if (j.contains("market_field_")) {
        const json& f = j["market_field_"];
        if (!f.is_array()) return false;
        for (const auto& id : f) {
            if (!id.is_number_integer()) return false;
            const int64_t x = id.get<int64_t>();
            // Unknown ids are dropped, as quote_ctx_set_market_field does.
            if (x >= 0 && x <= 0xFFFF && MarketFields::slotOf(static_cast<int>(x)) >= 0)
                s.fields.push_back(static_cast<uint16_t>(x));
        }
    }
    int64_t ud = 0;
    if (!intIn(j, "user_data_", INT64_MIN, INT64_MAX, ud)) return false;
    s.userData = static_cast<intptr_t>(ud);
    out = std::move(s);
    return true;
}

}  // namespace vadizada
