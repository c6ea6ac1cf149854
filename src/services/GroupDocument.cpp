#include "services/GroupDocument.h"

#include <QByteArray>
#include <QJsonArray>

#include <cstring>

namespace {

const QString kResult = QStringLiteral("result");
const QString kCodes = QStringLiteral("codes");
const QString kCode = QStringLiteral("code");
const QString kMarketId = QStringLiteral("market_id");

// The same reading of `market_id` as the watch-list service's.
int marketOf(const QJsonValue& marketId) {
    bool ok = false;
    const int market = marketId.toString().trimmed().toInt(&ok, 10);
    return ok ? market : 0;
}

}  // namespace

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
        if (code.size() > int(sizeof key.code)) continue;  // would not identify the security
        std::memset(&key, 0, sizeof key);
        std::memcpy(key.code, code.constData(), size_t(code.size()));
        key.market = static_cast<int8_t>(marketOf(object.value(kMarketId)));
        keys.push_back(key);
    }
    return keys;
}
