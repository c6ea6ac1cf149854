#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QVariant>

// The stock pool: read-only groups of securities recommended by the service
// provider. The login flow writes them to "StockPool.json" in the data
// directory; every new instance reloads that file into the process-wide
// stock-pool document (GroupDocument), the one the quote tables subscribe
// group by group. An instance holds no state of its own; nothing is written
// back. GUI thread only.
//
// The document: `code`, `msg`, `result` (the groups); each group has
// `group_id` (text, or a number as the login flow wrote it), `group_name`
// and `codes`, each code an object with `code` and `market_id` (decimal
// text).
class QStockPoolService : public QObject {
    Q_OBJECT
public:
    static const char* const kFileName;  // "StockPool.json"

    explicit QStockPoolService(QObject* parent = nullptr);

    // Replaces the document when `json_str` is a JSON object; anything else
    // leaves it unchanged.
    Q_INVOKABLE void fromJson(const QString& json_str);
    Q_INVOKABLE QJsonObject getJson() const;
    Q_INVOKABLE QJsonArray getGroups() const;
    // The `codes` of the first group whose `group_id` is the text
    // `group_id` (a numeric id does not match); an invalid value when none.
    Q_INVOKABLE QVariant getGroupCodes(const QString& group_id) const;
};
