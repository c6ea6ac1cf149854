#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QVariant>

class QJsonArray;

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
//
// Signals, sent by every live instance whatever instance made the change:
// `versionChanged` after every change of the document (fromJson and
// renameGroup included), so bindings can follow `version`; `updateMyStock`
// after the edits of the lists themselves: addStock, removeStock, addGroup,
// removeGroup and moveStock (not fromJson, not renameGroup).
class QMyStockService : public QObject {
    Q_OBJECT
    // Counts the changes of the shared document; the same number on every
    // instance.
    Q_PROPERTY(int version READ version NOTIFY versionChanged)
public:
    // Group names as the back office stores them: 1 to 32 characters (code
    // points), no control characters.
    static constexpr int kMaxGroupNameLength = 32;

    explicit QMyStockService(QObject* parent = nullptr);
    ~QMyStockService() override;

    // Replaces the document when `json_str` is a JSON object; anything else
    // leaves it unchanged. No updateMyStock(); `version` moves only when the
    // new document differs from the old.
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
    // an index out of range. No updateMyStock(); `version` moves when the
    // name differs.
    Q_INVOKABLE QVariant renameGroup(int group_index, const QString& name);

    // Appends the group {group_id, group_name: name, codes: []} and answers
    // its id: the decimal text one above the largest numeric `group_id` (a
    // digit string or a whole JSON number), "1" when there is none. A name
    // that is empty, longer than kMaxGroupNameLength or holds a control
    // character is refused: "" and nothing changes.
    Q_INVOKABLE QString addGroup(const QString& name);
    // Removes group `group_index` with its securities and answers its
    // `group_id` as text; "" for an index out of range (nothing changes).
    Q_INVOKABLE QString removeGroup(int group_index);
    // Takes the security out of every group holding it and inserts it at
    // `position` of group `group_index`, clamped to 0 .. the group's size
    // after the removal; a security no group held is added as a new entry.
    // A moved entry keeps its own members. Answers whether the document
    // changed; an index out of range changes nothing.
    Q_INVOKABLE bool moveStock(const QString& code, int market, int group_index, int position);

    int version() const;

    // The shared document, for the quote tables.
    static const QJsonObject& document();

signals:
    void updateMyStock();
    void versionChanged();

private:
    enum class Change { Document, Lists };

    static QJsonObject& sharedDocument();
    static int& sharedVersion();
    // Counts the change and tells every live instance.
    static void announce(Change change);
    static bool isAcceptableGroupName(const QString& name);
    static QString nextGroupId(const QJsonArray& groups);
    static bool entryMatches(const QJsonValue& entry, const QString& code, int market);
    static bool groupHolds(const QJsonObject& group, const QString& code, int market);
};
