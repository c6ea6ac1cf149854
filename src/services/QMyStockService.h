#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QVariant>

// The user's watch-lists: one process-wide JSON document (the back office's
// answer: `result` is the list of groups, each with `group_id`, `group_name`
// and `codes`, newest first, each code with `code` and `market_id` as decimal
// text). Every instance, and the quote tables, work on that same document; an
// instance holds no state of its own. Edits stay in memory: the caller queues
// each one for the back office itself.
//
// A security (code, market) matches an entry whose `code` equals the code and
// whose `market_id`, read as a decimal integer, equals the market (a
// `market_id` that is no decimal text counts as market 0). GUI thread only.
class QMyStockService : public QObject {
    Q_OBJECT
public:
    explicit QMyStockService(QObject* parent = nullptr);
    ~QMyStockService() override;

    // Replaces the document when `json_str` is a JSON object; anything else
    // leaves it unchanged. No signal.
    Q_INVOKABLE void fromJson(const QString& json_str);
    Q_INVOKABLE QJsonObject getJson() const;

    Q_INVOKABLE bool isExist(const QString& code, int market) const;
    // The first group (in `result` order) holding the security; an invalid
    // value when none does.
    Q_INVOKABLE QVariant getGroup(const QString& code, int market) const;
    // Position of the first group whose `group_id` is the text `group_id`
    // (a numeric id does not match); -1 when there is none.
    Q_INVOKABLE int getGroupIndex(const QString& group_id) const;

    // Inserts the security at the head of group `group_index` unless the
    // index is out of range or any group already holds it; emits
    // updateMyStock() when it changed the document.
    Q_INVOKABLE void addStock(int group_index, const QString& code, int market);
    // Removes the first matching entry (groups in order, entries in order);
    // emits updateMyStock() when it removed one.
    Q_INVOKABLE void removeStock(const QString& code, int market);
    // Sets the group's name and answers its `group_id`; an invalid value for
    // an index out of range. No signal.
    Q_INVOKABLE QVariant renameGroup(int group_index, const QString& name);

    // The shared document, for the quote tables.
    static const QJsonObject& document();

signals:
    void updateMyStock();

private:
    static QJsonObject& sharedDocument();
    static bool entryMatches(const QJsonValue& entry, const QString& code, int market);
    static bool groupHolds(const QJsonObject& group, const QString& code, int market);
};
