/*
 * Keeps one in-memory watch-list document, shared by every instance, together with a change
 * counter, and lets QML read and edit it. Each edit copies the `result` array out, changes the
 * copy and writes it back. It then calls announce, which bumps the counter and signals every
 * instance in the live list that the constructor and destructor maintain. Lookups walk groups and
 * their entries in document order, matching a security by code text and by market read through
 * GroupDocument::marketOf.
 */
#include "services/QMyStockService.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QPointer>
#include <QVector>

#include <algorithm>

#include "services/GroupDocument.h"

namespace {

const QString kResult = QStringLiteral("result");
const QString kCodes = QStringLiteral("codes");
const QString kCode = QStringLiteral("code");
const QString kMarketId = QStringLiteral("market_id");
const QString kGroupId = QStringLiteral("group_id");
const QString kGroupName = QStringLiteral("group_name");

// Every live instance, so that an edit made through one of them tells the
// views holding the others too.
QVector<QMyStockService*>& liveInstances() {
    static QVector<QMyStockService*> instances;
    return instances;
}

// Ids above this are not taken as numbers, so one above the largest stays
// exact (and within a double for ids sent as JSON numbers).
constexpr qint64 kMaxNumericGroupId = 999999999999999;

// The value of a numeric group id (a digit string or a whole, non-negative
// JSON number); -1 for any other id.
qint64 numericGroupId(const QJsonValue& id) {
    if (id.isDouble()) {
        const double value = id.toDouble();
        // Only whole numbers in range count: 3.0 gives 3, while 2.5 and -1 give -1.
        if (value < 0 || value > kMaxNumericGroupId || value != static_cast<double>(static_cast<qint64>(value))) return -1;
        return static_cast<qint64>(value);
    }
    const QString text = id.toString();
    // Fifteen digits matches kMaxNumericGroupId, so a 16-digit id is refused. Only ASCII digits
    // are accepted and leading zeros are allowed, so "05" gives 5 while "+5" and " 5" give -1.
    if (text.isEmpty() || text.size() > 15) return -1;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return -1;
    }
    return text.toLongLong();
}

}  // namespace

QMyStockService::QMyStockService(QObject* parent) : QObject(parent) {
    liveInstances().append(this);
}

QMyStockService::~QMyStockService() { liveInstances().removeAll(this); }

QJsonObject& QMyStockService::sharedDocument() {
    static QJsonObject document;
    return document;
}

const QJsonObject& QMyStockService::document() { return sharedDocument(); }

int& QMyStockService::sharedVersion() {
    static int version = 0;
    return version;
}

int QMyStockService::version() const { return sharedVersion(); }

void QMyStockService::announce(Change change) {
    // The counter moves before any signal, so handlers already read the new version.
    ++sharedVersion();
    // A handler may destroy views, and the instances they hold, while the
    // signals go out.
    QVector<QPointer<QMyStockService>> instances;
    // QPointer turns destroyed instances into nulls. Iterating a copy keeps the loop valid when
    // destructors remove entries from the live list.
    instances.reserve(liveInstances().size());
    for (QMyStockService* instance : liveInstances()) instances.append(instance);
    for (const QPointer<QMyStockService>& instance : instances) {
        if (instance) emit instance->versionChanged();
    }
    // A document change sends only versionChanged. A list change sends versionChanged to every
    // instance first, then updateMyStock.
    if (change != Change::Lists) return;
    for (const QPointer<QMyStockService>& instance : instances) {
        if (instance) emit instance->updateMyStock();
    }
}

void QMyStockService::fromJson(const QString& json_str) {
    QJsonParseError error{};
    const QJsonDocument parsed = QJsonDocument::fromJson(json_str.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !parsed.isObject()) return;
    // An identical document is no change: the counter does not move.
    if (parsed.object() == sharedDocument()) return;
    sharedDocument() = parsed.object();
    announce(Change::Document);
}

QJsonObject QMyStockService::getJson() const { return sharedDocument(); }

bool QMyStockService::entryMatches(const QJsonValue& entry, const QString& code, int market) {
    const QJsonObject object = entry.toObject();
    // The code must match exactly, letter case included.
    return object.value(kCode).toString() == code && GroupDocument::marketOf(object.value(kMarketId)) == market;
}

bool QMyStockService::groupHolds(const QJsonObject& group, const QString& code, int market) {
    const QJsonArray codes = group.value(kCodes).toArray();
    for (const QJsonValue& entry : codes) {
        if (entryMatches(entry, code, market)) return true;
    }
    return false;
}

bool QMyStockService::isExist(const QString& code, int market) const {
    return getGroup(code, market).isValid();
}

QVariant QMyStockService::getGroup(const QString& code, int market) const {
    const QJsonArray groups = sharedDocument().value(kResult).toArray();
    for (const QJsonValue& group : groups) {
        if (groupHolds(group.toObject(), code, market)) return group.toObject();
    }
    return {};
}

int QMyStockService::getGroupIndex(const QString& group_id) const {
    const QJsonArray groups = sharedDocument().value(kResult).toArray();
    for (int i = 0; i < groups.size(); ++i) {
        const QJsonValue id = groups.at(i).toObject().value(kGroupId);
        // Only string ids match, so a group whose id is the JSON number 3 is not found by "3".
        if (id.isString() && id.toString() == group_id) return i;
    }
    return -1;
}

void QMyStockService::addStock(int group_index, const QString& code, int market) {
    QJsonObject& doc = sharedDocument();
    QJsonArray groups = doc.value(kResult).toArray();
    if (group_index < 0 || group_index >= groups.size()) return;
    // The whole document is scanned, so a security held by any group is not added to another group
    // either.
    if (isExist(code, market)) return;

    QJsonObject group = groups.at(group_index).toObject();
    QJsonArray codes = group.value(kCodes).toArray();
    // The market is stored as decimal text: market 1 becomes "1".
    codes.insert(0, QJsonObject{{kCode, code}, {kMarketId, QString::number(market)}});
    group.insert(kCodes, codes);
    groups.replace(group_index, group);
    doc.insert(kResult, groups);
    announce(Change::Lists);
}

void QMyStockService::removeStock(const QString& code, int market) {
    QJsonObject& doc = sharedDocument();
    QJsonArray groups = doc.value(kResult).toArray();
    for (int g = 0; g < groups.size(); ++g) {
        QJsonObject group = groups.at(g).toObject();
        QJsonArray codes = group.value(kCodes).toArray();
        for (int i = 0; i < codes.size(); ++i) {
            if (!entryMatches(codes.at(i), code, market)) continue;
            // Only the first match is removed; any later duplicates stay.
            codes.removeAt(i);
            group.insert(kCodes, codes);
            groups.replace(g, group);
            doc.insert(kResult, groups);
            announce(Change::Lists);
            return;
        }
    }
}

QVariant QMyStockService::renameGroup(int group_index, const QString& name) {
    QJsonObject& doc = sharedDocument();
    QJsonArray groups = doc.value(kResult).toArray();
    if (group_index < 0 || group_index >= groups.size()) return {};
    QJsonObject group = groups.at(group_index).toObject();
    // Comparing whole JSON values means a missing or numeric name counts as different. An
    // unchanged name skips announce but still answers the id.
    if (group.value(kGroupName) != QJsonValue(name)) {
        group.insert(kGroupName, name);
        groups.replace(group_index, group);
        doc.insert(kResult, groups);
        announce(Change::Document);
    }
    return group.value(kGroupId).toVariant();
}

bool QMyStockService::isAcceptableGroupName(const QString& name) {
    const QVector<uint> characters = name.toUcs4();
    // The length is counted in code points, so a character outside the BMP counts once: 32 CJK
    // characters pass and 33 are refused. Characters below 0x20 and DEL are refused.
    if (characters.isEmpty() || characters.size() > kMaxGroupNameLength) return false;
    return std::none_of(characters.begin(), characters.end(), [](uint c) { return c < 0x20 || c == 0x7F; });
}

QString QMyStockService::nextGroupId(const QJsonArray& groups) {
    qint64 largest = 0;
    // Non-numeric ids give -1, which the starting 0 absorbs: ids "3", 7 and "abc" give "8".
    for (const QJsonValue& group : groups) largest = std::max(largest, numericGroupId(group.toObject().value(kGroupId)));
    return QString::number(largest + 1);
}

QString QMyStockService::addGroup(const QString& name) {
    if (!isAcceptableGroupName(name)) return {};
    QJsonObject& doc = sharedDocument();
    QJsonArray groups = doc.value(kResult).toArray();
    const QString id = nextGroupId(groups);
    groups.append(QJsonObject{{kGroupId, id}, {kGroupName, name}, {kCodes, QJsonArray()}});
    doc.insert(kResult, groups);
    announce(Change::Lists);
    return id;
}

QString QMyStockService::removeGroup(int group_index) {
    QJsonObject& doc = sharedDocument();
    QJsonArray groups = doc.value(kResult).toArray();
    if (group_index < 0 || group_index >= groups.size()) return {};
    // Read through a variant, so a numeric id 5 comes back as "5".
    const QString id = groups.at(group_index).toObject().value(kGroupId).toVariant().toString();
    groups.removeAt(group_index);
    doc.insert(kResult, groups);
    announce(Change::Lists);
    return id;
}

bool QMyStockService::moveStock(const QString& code, int market, int group_index, int position) {
    QJsonObject& doc = sharedDocument();
    const QJsonArray before = doc.value(kResult).toArray();
    if (group_index < 0 || group_index >= before.size()) return false;

    QJsonArray groups = before;
    QJsonValue moved = QJsonObject{{kCode, code}, {kMarketId, QString::number(market)}};
    bool held = false;
    // Every matching entry in every group is dropped and only the first is carried over, so
    // duplicates collapse into one moved entry.
    for (int g = 0; g < groups.size(); ++g) {
        QJsonObject group = groups.at(g).toObject();
        if (!groupHolds(group, code, market)) continue;
        QJsonArray kept;
        for (const QJsonValue& entry : group.value(kCodes).toArray()) {
            if (!entryMatches(entry, code, market)) {
                kept.append(entry);
            } else if (!held) {
                // The first entry in document order is the one that moves.
                moved = entry;
                held = true;
            }
        }
        group.insert(kCodes, kept);
        groups.replace(g, group);
    }
    QJsonObject target = groups.at(group_index).toObject();
    QJsonArray codes = target.value(kCodes).toArray();
    // Clamped after the removal: with A, B, C in the target and B moving within it, position 5
    // becomes 2, giving A, C, B.
    codes.insert(std::clamp(position, 0, static_cast<int>(codes.size())), moved);
    target.insert(kCodes, codes);
    groups.replace(group_index, target);
    // Catches moves that end where they began, such as a group holding only A moving A to 0;
    // nothing is written or announced.
    if (groups == before) return false;
    doc.insert(kResult, groups);
    announce(Change::Lists);
    return true;
}
