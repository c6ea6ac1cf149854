/*
 * Loads the stock-pool JSON saved in the data directory into the shared GroupDocument when an
 * instance is built, then forwards every read to that document. Each getter asks
 * GroupDocument::stockPool() anew, so all instances see a replacement made by any one of them.
 */
#include "services/QStockPoolService.h"

#include "services/GroupDocument.h"
#include "util/HFileIO.h"

const char* const QStockPoolService::kFileName = "StockPool.json";

QStockPoolService::QStockPoolService(QObject* parent) : QObject(parent) {
    QString text = HFileIO().readFileDefaultPath(QString::fromLatin1(kFileName));
    // A missing, unreadable or empty file is parsed as GroupDocument's empty-document text
    // instead.
    if (text.isEmpty()) text = GroupDocument::emptyDocumentText();
    fromJson(text);
}

void QStockPoolService::fromJson(const QString& json_str) {
    const auto document = GroupDocument::parseObject(json_str);
    if (document) GroupDocument::replaceStockPool(*document);
}

QJsonObject QStockPoolService::getJson() const { return GroupDocument::stockPool(); }

QJsonArray QStockPoolService::getGroups() const { return GroupDocument::groupsOf(GroupDocument::stockPool()); }

QVariant QStockPoolService::getGroupCodes(const QString& group_id) const {
    return GroupDocument::codesOfGroup(GroupDocument::stockPool(), group_id);
}
