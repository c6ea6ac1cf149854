#pragma once

#include <QJsonObject>

#include <optional>
#include <vector>

#include "vadizada.h"

// The process-wide stock-pool and cloud-stock documents, and the reading of
// a group's securities that the quote tables share for every group document
// (watch-lists included).
//
// A group document is a JSON object whose `result` lists groups; each group
// has `group_id`, `group_name` and `codes`, each code an object with `code`
// (text) and `market_id` (the market as decimal text).
//
// Both documents start empty (an object without keys) and live until the
// process ends; the services that load them replace them. GUI thread only.
class GroupDocument {
public:
    static const QJsonObject& stockPool();
    static const QJsonObject& cloudStock();
    static void replaceStockPool(const QJsonObject& document);
    static void replaceCloudStock(const QJsonObject& document);

    // The securities of group `index` of `document`, in the group's order;
    // no value when the index is negative or not below the number of groups.
    // A code longer than a key's 16 bytes is left out; a `market_id` that is
    // no decimal text counts as market 0.
    static std::optional<std::vector<QuoteCodeKey>> groupKeys(const QJsonObject& document, int index);

private:
    static QJsonObject& stockPoolDocument();
    static QJsonObject& cloudStockDocument();
};
