#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QVariant>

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
    // A code entry's `market_id`: decimal text, anything else market 0 (the
    // one reading every group document shares).
    static int marketOf(const QJsonValue& marketId);

    static std::optional<std::vector<QuoteCodeKey>> groupKeys(const QJsonObject& document, int index);

    // The text a service loads when its file is empty or missing:
    // {"code":"0000","msg":"success","result":[]}.
    static QString emptyDocumentText();
    // The object `json` holds at its top level; no value for text that is
    // not JSON or holds anything else.
    static std::optional<QJsonObject> parseObject(const QString& json);
    // The `result` array of `document`.
    static QJsonArray groupsOf(const QJsonObject& document);
    // Position of the first group whose `group_id` is the text `group_id`
    // (a numeric id never matches); -1 when there is none.
    static int indexOfGroup(const QJsonArray& groups, const QString& group_id);
    // The `codes` of that group; an invalid value when there is none.
    static QVariant codesOfGroup(const QJsonObject& document, const QString& group_id);

private:
    static QJsonObject& stockPoolDocument();
    static QJsonObject& cloudStockDocument();
};
