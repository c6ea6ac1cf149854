#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QVariant>

// Cloud stock picking ("云选股"): the groups of picked securities (the
// process-wide cloud-stock document, file "DorivIrude.json", newest first)
// and the way to the picking tool (QCloudStockDll). Every instance works on
// the same document; an instance holds no state of its own. Every change is
// saved at once, atomically. GUI thread only.
//
// Signals, on every live instance: updateCloudStock() after each change of
// the document made through any instance or by the tool (not after
// fromJson, which only loads); cloudStockPicked(id) after a pick became a
// group; updateActionCmd(str) for each strategy action
// the tool passes on; showMessage(text) for what the user must be told (the
// service shows nothing itself).
class QCloudStockService : public QObject {
    Q_OBJECT
public:
    explicit QCloudStockService(QObject* parent = nullptr);

    // Replaces the document when `json_str` is a JSON object; the file is not
    // written.
    Q_INVOKABLE void fromJson(const QString& json_str);
    Q_INVOKABLE QJsonObject getJson() const;
    Q_INVOKABLE QJsonArray getGroups() const;
    // The `codes` of the first group whose `group_id` is the text `group_id`;
    // an invalid value when none.
    Q_INVOKABLE QVariant getGroupCodes(const QString& group_id) const;

    // Inserts {group_id: id, group_name: name, codes} at the head; codes
    // that are not an array become an empty array.
    Q_INVOKABLE void addGroup(const QString& id, const QString& name, const QVariant& codes);
    // On the first group with that id; nothing (and nothing written) when
    // none has it.
    Q_INVOKABLE void removeGroup(const QString& group_id);
    Q_INVOKABLE void editGroup(const QString& group_id, const QString& name);

    // Opens the picking tool; false when there is none.
    Q_INVOKABLE bool showCloudStock(const QString& appName, const QString& host, const QString& user,
                                    const QString& auth, int option);

    // The web form of the tool: {type, data}. Type 0 (data: [{stock_code,
    // exchange_type}]) and 1 (data: [{name, id, args, peroid, type}]) are
    // processed like the tool's records of kind 0 and 1 and answer the
    // callback's integer; type 2 (data: [{items: [key, ...]}], each key a
    // strategy id, as text or as {key}) answers `data` with each `items`
    // kept to the keys for which a right is recorded. Anything else answers
    // an invalid value.
    Q_INVOKABLE QVariant cloudStockResponse(const QJsonObject& jObj);

signals:
    void updateCloudStock();
    void updateActionCmd(const QString& str);
    void showMessage(const QString& text);
    // The tool's pick became the newest group, `group_id`.
    void cloudStockPicked(const QString& group_id);

public slots:
    void onDataChange();
    void onSyncActionCmd(const QString& str);

private:
    static QJsonArray codesArrayOf(const QVariant& codes);
    static int respondStocks(const QJsonArray& data);
    static int respondActions(const QJsonArray& data);
    static QJsonArray respondQuery(const QJsonArray& data);
    static bool isStrategyRecorded(const QString& id);
};
