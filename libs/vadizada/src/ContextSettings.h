// Every setting of a subscription context, its validation and its JSON form
// (quote_ctx_dump / quote_ctx_parse).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vadizada.h"

namespace vadizada {

struct ContextSettings {
    int type = QUOTE_TYPE_MARKET;
    int period = QUOTE_PERIOD_REALTIME;
    std::vector<QuoteCodeKey> codes;
    int64_t block = 0;
    int category = 0;
    int pageFirst = 0;
    int pageCount = 0;
    int sortField = 0;
    int sortOrder = QUOTE_SORT_NONE;
    int option = 0;
    int64_t time = 0;
    std::vector<uint16_t> fields;  // empty: every field
    intptr_t userData = 0;

    static bool validType(int type);
    static bool validPeriod(int period);
    static bool validSort(int field, int order);
    static bool validOption(int option);

    std::string toJson() const;
    // False (and `out` untouched) for malformed text or invalid values.
    static bool fromJson(const char* text, ContextSettings& out);
};

}  // namespace vadizada
