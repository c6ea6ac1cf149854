#include "services/QMyStockService.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QVector>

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

int marketOf(const QJsonValue& marketId) {
    bool ok = false;
    const int market = marketId.toString().trimmed().toInt(&ok, 10);
    return ok ? market : 0;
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

void QMyStockService::fromJson(const QString& json_str) {
    QJsonParseError error{};
    const QJsonDocument parsed = QJsonDocument::fromJson(json_str.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !parsed.isObject()) return;
    sharedDocument() = parsed.object();
}

QJsonObject QMyStockService::getJson() const { return sharedDocument(); }

bool QMyStockService::entryMatches(const QJsonValue& entry, const QString& code, int market) {
    const QJsonObject object = entry.toObject();
    return object.value(kCode).toString() == code && marketOf(object.value(kMarketId)) == market;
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
        if (id.isString() && id.toString() == group_id) return i;
    }
    return -1;
}

void QMyStockService::addStock(int group_index, const QString& code, int market) {
    QJsonObject& doc = sharedDocument();
    QJsonArray groups = doc.value(kResult).toArray();
    if (group_index < 0 || group_index >= groups.size()) return;
    if (isExist(code, market)) return;

    QJsonObject group = groups.at(group_index).toObject();
    QJsonArray codes = group.value(kCodes).toArray();
    codes.insert(0, QJsonObject{{kCode, code}, {kMarketId, QString::number(market)}});
    group.insert(kCodes, codes);
    groups.replace(group_index, group);
    doc.insert(kResult, groups);
    for (QMyStockService* instance : liveInstances()) emit instance->updateMyStock();
}

void QMyStockService::removeStock(const QString& code, int market) {
    QJsonObject& doc = sharedDocument();
    QJsonArray groups = doc.value(kResult).toArray();
    for (int g = 0; g < groups.size(); ++g) {
        QJsonObject group = groups.at(g).toObject();
        QJsonArray codes = group.value(kCodes).toArray();
        for (int i = 0; i < codes.size(); ++i) {
            if (!entryMatches(codes.at(i), code, market)) continue;
            codes.removeAt(i);
            group.insert(kCodes, codes);
            groups.replace(g, group);
            doc.insert(kResult, groups);
            for (QMyStockService* instance : liveInstances()) emit instance->updateMyStock();
            return;
        }
    }
}

QVariant QMyStockService::renameGroup(int group_index, const QString& name) {
    QJsonObject& doc = sharedDocument();
    QJsonArray groups = doc.value(kResult).toArray();
    if (group_index < 0 || group_index >= groups.size()) return {};
    QJsonObject group = groups.at(group_index).toObject();
    group.insert(kGroupName, name);
    groups.replace(group_index, group);
    doc.insert(kResult, groups);
    return group.value(kGroupId).toVariant();
}
