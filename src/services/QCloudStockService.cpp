/*
 * Exposes the cloud-stock document and the picking tool to QML. Reads go through GroupDocument's
 * cloud-stock view. Edits go through CloudStockDocument, after which the process-wide holder
 * announces the change, which returns to every instance as updateCloudStock. cloudStockResponse
 * takes the web form of the tool's records, builds the same C records the tool would send, and
 * feeds them to the holder's callback, so both paths share one handling.
 */
#include "services/QCloudStockService.h"

#include <QJSValue>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "services/CloudStockDocument.h"
#include "services/GroupDocument.h"
#include "services/QCloudStockDll.h"

// Each instance connects to the same holder, so one holder signal reaches every live instance;
// loadFile is called by every constructor, not only the first.
QCloudStockService::QCloudStockService(QObject* parent) : QObject(parent) {
    QCloudStockDll& holder = QCloudStockDll::instance();
    connect(&holder, &QCloudStockDll::dataChange, this, &QCloudStockService::onDataChange);
    connect(&holder, &QCloudStockDll::syncActionCmd, this, &QCloudStockService::onSyncActionCmd);
    connect(&holder, &QCloudStockDll::message, this, &QCloudStockService::showMessage);
    connect(&holder, &QCloudStockDll::picked, this, &QCloudStockService::cloudStockPicked);
    CloudStockDocument::loadFile();
}

void QCloudStockService::onDataChange() { emit updateCloudStock(); }

void QCloudStockService::onSyncActionCmd(const QString& str) { emit updateActionCmd(str); }

void QCloudStockService::fromJson(const QString& json_str) { CloudStockDocument::fromJson(json_str); }

QJsonObject QCloudStockService::getJson() const { return GroupDocument::cloudStock(); }

QJsonArray QCloudStockService::getGroups() const { return GroupDocument::groupsOf(GroupDocument::cloudStock()); }

QVariant QCloudStockService::getGroupCodes(const QString& group_id) const {
    return GroupDocument::codesOfGroup(GroupDocument::cloudStock(), group_id);
}

QJsonArray QCloudStockService::codesArrayOf(const QVariant& codes) {
    QVariant plain = codes;
    // QML arrays arrive as a QJSValue inside the variant; converting it first lets fromVariant see
    // a list, and anything that is not a list gives an empty array.
    if (plain.userType() == qMetaTypeId<QJSValue>()) plain = plain.value<QJSValue>().toVariant();
    return QJsonValue::fromVariant(plain).toArray();
}

void QCloudStockService::addGroup(const QString& id, const QString& name, const QVariant& codes) {
    CloudStockDocument::addGroup(id, name, codesArrayOf(codes));
    // addGroup always announces; removeGroup and editGroup announce only when the document reports
    // a change.
    QCloudStockDll::instance().announceChange();
}

void QCloudStockService::removeGroup(const QString& group_id) {
    if (CloudStockDocument::removeGroup(group_id)) QCloudStockDll::instance().announceChange();
}

void QCloudStockService::editGroup(const QString& group_id, const QString& name) {
    if (CloudStockDocument::editGroup(group_id, name)) QCloudStockDll::instance().announceChange();
}

bool QCloudStockService::showCloudStock(const QString& appName, const QString& host, const QString& user,
                                        const QString& auth, int option) {
    return QCloudStockDll::instance().show(appName, host, user, auth, option);
}

QVariant QCloudStockService::cloudStockResponse(const QJsonObject& jObj) {
    const QJsonArray data = jObj.value(QStringLiteral("data")).toArray();
    // Read through a variant, so both the number 1 and the text "1" select actions; a missing or
    // unreadable type reads as 0 and is handled as stocks.
    switch (jObj.value(QStringLiteral("type")).toVariant().toInt()) {
    case CLOUD_STOCK_KIND_STOCKS:
        return respondStocks(data);
    case CLOUD_STOCK_KIND_ACTIONS:
        return respondActions(data);
    case CLOUD_STOCK_KIND_QUERY:
        return respondQuery(data);
    default:
        return QVariant();
    }
}

int QCloudStockService::respondStocks(const QJsonArray& data) {
    // The vector owns the items for the whole synchronous callback, which either handles or
    // decodes them before returning.
    std::vector<CloudStockCode> items(static_cast<size_t>(data.size()));
    for (int i = 0; i < data.size(); ++i) {
        const QJsonObject entry = data.at(i).toObject();
        const QByteArray code = entry.value(QStringLiteral("stock_code")).toString().toUtf8();
        CloudStockCode& item = items[size_t(i)];
        std::memset(&item, 0, sizeof item);
        // Each item is zeroed first, then at most its buffer size minus one byte is copied, so a
        // long code is cut short and always stays zero-terminated.
        std::memcpy(item.code, code.constData(), std::min(size_t(code.size()), sizeof item.code - 1));
        item.market = entry.value(QStringLiteral("exchange_type")).toVariant().toInt();
    }
    const CloudStockRecord record{CLOUD_STOCK_KIND_STOCKS, int32_t(items.size()), items.data()};
    return QCloudStockDll::callback(&record);
}

int QCloudStockService::respondActions(const QJsonArray& data) {
    const int count = data.size();
    const size_t size = static_cast<size_t>(count);
    // These parallel vectors own the texts that each CloudStockStrategy points into. They are
    // sized once and never grow, so the c_str and constData pointers stay valid until the callback
    // returns.
    std::vector<std::wstring> names(size);
    std::vector<QByteArray> ids(size);
    std::vector<QByteArray> args(size);
    std::vector<CloudStockStrategy> items(size);
    for (int i = 0; i < count; ++i) {
        const QJsonObject entry = data.at(i).toObject();
        const size_t at = size_t(i);
        names[at] = entry.value(QStringLiteral("name")).toString().toStdWString();
        ids[at] = entry.value(QStringLiteral("id")).toString().toUtf8();
        args[at] = entry.value(QStringLiteral("args")).toString().toUtf8();
        items[at] = CloudStockStrategy{names[at].c_str(), ids[at].constData(), args[at].constData(),
                                       entry.value(QStringLiteral("peroid")).toVariant().toInt(),
                                       entry.value(QStringLiteral("type")).toVariant().toInt()};
    }
    const CloudStockRecord record{CLOUD_STOCK_KIND_ACTIONS, int32_t(count), items.data()};
    return QCloudStockDll::callback(&record);
}

bool QCloudStockService::isStrategyRecorded(const QString& id) {
    const QByteArray idText = id.toUtf8();
    // A one-item query record whose name and args are null, since only the id is read; idText
    // keeps the id pointer valid for the call.
    const CloudStockStrategy item{nullptr, idText.constData(), nullptr, 0, 0};
    const CloudStockRecord record{CLOUD_STOCK_KIND_QUERY, 1, &item};
    return QCloudStockDll::callback(&record) != 0;
}

QJsonArray QCloudStockService::respondQuery(const QJsonArray& data) {
    QJsonArray answer;
    // Each element keeps all its members except `items`; an element that is not an object comes
    // back as {"items": []}.
    for (const QJsonValue& element : data) {
        QJsonObject object = element.toObject();
        QJsonArray kept;
        for (const QJsonValue& entry : object.value(QStringLiteral("items")).toArray()) {
            // A key that is neither text nor an object with a text `key` reads as empty; each key
            // costs one callback query.
            const QString key = entry.isObject() ? entry.toObject().value(QStringLiteral("key")).toString()
                                                 : entry.toString();
            if (isStrategyRecorded(key)) kept.append(entry);
        }
        object.insert(QStringLiteral("items"), kept);
        answer.append(object);
    }
    return answer;
}
