/*
 * Holds the two process-wide group documents as function-local statics behind read-only accessors
 * and replace functions, and provides the parsing and lookup helpers the services share.
 * parseObject accepts only a top-level object. groupsOf and indexOfGroup locate a group by its
 * text id, and groupKeys turns one group's codes into fixed-size quote keys.
 */
#include "services/GroupDocument.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <cstring>

namespace {

const QString kResult = QStringLiteral("result");
const QString kCodes = QStringLiteral("codes");
const QString kCode = QStringLiteral("code");
const QString kMarketId = QStringLiteral("market_id");
const QString kGroupId = QStringLiteral("group_id");

}  // namespace

int GroupDocument::marketOf(const QJsonValue& marketId) {
    bool ok = false;
    // Leading and trailing spaces are allowed: " 1 " gives 1, while "1a", a number value or a
    // missing key gives 0.
    const int market = marketId.toString().trimmed().toInt(&ok, 10);
    return ok ? market : 0;
}

QJsonObject& GroupDocument::stockPoolDocument() {
    static QJsonObject document;
    return document;
}

QJsonObject& GroupDocument::cloudStockDocument() {
    static QJsonObject document;
    return document;
}

const QJsonObject& GroupDocument::stockPool() { return stockPoolDocument(); }

const QJsonObject& GroupDocument::cloudStock() { return cloudStockDocument(); }

void GroupDocument::replaceStockPool(const QJsonObject& document) { stockPoolDocument() = document; }

void GroupDocument::replaceCloudStock(const QJsonObject& document) { cloudStockDocument() = document; }

std::optional<std::vector<QuoteCodeKey>> GroupDocument::groupKeys(const QJsonObject& document, int index) {
    const QJsonArray groups = document.value(kResult).toArray();
    if (index < 0 || index >= groups.size()) return std::nullopt;
    const QJsonArray codes = groups.at(index).toObject().value(kCodes).toArray();
    std::vector<QuoteCodeKey> keys;
    keys.reserve(size_t(codes.size()));
    for (const QJsonValue& entry : codes) {
        const QJsonObject object = entry.toObject();
        const QByteArray code = object.value(kCode).toString().toUtf8();
        QuoteCodeKey key;
        // A code that would not fit is skipped rather than cut; one of exactly the key's size
        // fills it with no zero byte.
        if (code.size() > int(sizeof key.code)) continue;  // would not identify the security
        // Zeroing first makes a shorter code end in zero bytes.
        std::memset(&key, 0, sizeof key);
        std::memcpy(key.code, code.constData(), size_t(code.size()));
        // The market is narrowed to the key's 8-bit field.
        key.market = static_cast<int8_t>(marketOf(object.value(kMarketId)));
        keys.push_back(key);
    }
    return keys;
}

QString GroupDocument::emptyDocumentText() { return QStringLiteral(R"({"code":"0000","msg":"success","result":[]})"); }

std::optional<QJsonObject> GroupDocument::parseObject(const QString& json) {
    QJsonParseError error{};
    const QJsonDocument parsed = QJsonDocument::fromJson(json.toUtf8(), &error);
    // Both a syntax error and valid JSON whose top level is an array or a plain value give no
    // value.
    if (error.error != QJsonParseError::NoError || !parsed.isObject()) return std::nullopt;
    return parsed.object();
}

QJsonArray GroupDocument::groupsOf(const QJsonObject& document) { return document.value(kResult).toArray(); }

int GroupDocument::indexOfGroup(const QJsonArray& groups, const QString& group_id) {
    for (int i = 0; i < groups.size(); ++i) {
        const QJsonValue id = groups.at(i).toObject().value(kGroupId);
        if (id.isString() && id.toString() == group_id) return i;
    }
    return -1;
}

QVariant GroupDocument::codesOfGroup(const QJsonObject& document, const QString& group_id) {
    const QJsonArray groups = groupsOf(document);
    const int index = indexOfGroup(groups, group_id);
    // An unknown id yields an invalid QVariant, which callers can tell apart from an empty codes
    // list.
    if (index < 0) return QVariant();
    return QVariant(groups.at(index).toObject().value(kCodes).toArray());
}
