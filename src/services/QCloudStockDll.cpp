/*
 * Loads the picking library once, opens its tool through an export resolved on each call, and
 * routes every record the tool hands back through one static callback. Query records are answered
 * at once on the calling thread. Stock and action records are decoded into copies and handled by
 * takeStocks or takeActions on the holder's thread, either directly or through a queued call.
 * Stocks become a new document group named by the pick time, followed by dataChange and picked.
 * Actions are checked against rights before each goes out as a command.
 */
#include "services/QCloudStockDll.h"

#include <QCoreApplication>
#include <QDir>
#include <QThread>
#include <QtDebug>

#include "formula/QBaseService.h"
#include "services/CloudStockDocument.h"

const char* const QCloudStockDll::kLibraryName = "DorivIrude";
const char* const QCloudStockDll::kShowFunction = "cloud_stock_show1";

namespace {

const QString kStrategyPrefix = QStringLiteral("TS-");
const QString kRightPrefix = QStringLiteral("CND-");
const QString kRightNamePrefix = QStringLiteral("选股-");
const QString kCappedMessage = QStringLiteral("选股结果超过500只,系统将截取保留前500只!请增加选股条件缩小范围!");
const QString kNothingPickedMessage = QStringLiteral("没有符合条件的数据");
// Fixed offset of 28800 seconds: a pick at 23:30:05 UTC is named 07:30:05 on the next day.
constexpr int kChinaUtcOffsetSeconds = 8 * 3600;  // no daylight saving

// A function-local static, so setClock and groupNameNow share one clock; an empty function means
// the system UTC clock.
std::function<QDateTime()>& pickClock() {
    static std::function<QDateTime()> now;
    return now;
}

}  // namespace

QCloudStockDll::QCloudStockDll() {
    // Beside the executable: QLibrary adds the platform's prefix and suffix.
    m_library.setFileName(QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(kLibraryName)));
    // A failed load is only logged; show then answers false because the library is not loaded.
    if (!m_library.load()) qInfo("cloud stock: no picking tool: %s", qUtf8Printable(m_library.errorString()));
}

QCloudStockDll& QCloudStockDll::instance() {
    // Lives until the process ends, like the document it feeds.
    static QCloudStockDll* const holder = new QCloudStockDll;
    return *holder;
}

bool QCloudStockDll::show(const QString& appName, const QString& host, const QString& user, const QString& auth,
                          int option) {
    if (!m_library.isLoaded()) return false;
    // A missing export answers false without calling anything in the library.
    const auto showTool = reinterpret_cast<CloudStockShowFunction>(m_library.resolve(kShowFunction));
    if (showTool == nullptr) {
        qWarning("cloud stock: %s has no %s", qUtf8Printable(m_library.fileName()), kShowFunction);
        return false;
    }
    // The pointers handed to the tool point into these locals, so they are valid only until show
    // returns.
    const QByteArray app = appName.toUtf8(), hostText = host.toUtf8(), userText = user.toUtf8(),
                     authText = auth.toUtf8();
    showTool(app.constData(), hostText.constData(), userText.constData(), authText.constData(), option,
             &QCloudStockDll::callback);
    return true;
}

int QCloudStockDll::callback(const CloudStockRecord* record) {
    if (record == nullptr) return 0;
    // A query never touches the holder's thread or the document, so it is answered on whatever
    // thread calls.
    if (record->kind == CLOUD_STOCK_KIND_QUERY) return answerQuery(*record);
    QCloudStockDll& holder = instance();
    // On the holder's thread the record is handled synchronously and the handler's 0 or 1 is
    // returned. Elsewhere the record is decoded into a copy now, because the pointer is only used
    // during this call. The queued handling then runs later, and 1 is answered before its outcome
    // is known.
    if (QThread::currentThread() == holder.thread()) return holder.takeRecord(*record);
    if (record->kind == CLOUD_STOCK_KIND_STOCKS) {
        const auto stocks = CloudStockRecordDecoder::pickedStocks(*record);
        QMetaObject::invokeMethod(&holder, [stocks] { instance().takeStocks(stocks); }, Qt::QueuedConnection);
        return 1;
    }
    if (record->kind == CLOUD_STOCK_KIND_ACTIONS) {
        const auto actions = CloudStockRecordDecoder::strategyActions(*record);
        QMetaObject::invokeMethod(&holder, [actions] { instance().takeActions(actions); }, Qt::QueuedConnection);
        return 1;
    }
    // Any other kind is ignored and answers 0.
    return 0;
}

int QCloudStockDll::takeRecord(const CloudStockRecord& record) {
    switch (record.kind) {
    case CLOUD_STOCK_KIND_STOCKS:
        return takeStocks(CloudStockRecordDecoder::pickedStocks(record));
    case CLOUD_STOCK_KIND_ACTIONS:
        return takeActions(CloudStockRecordDecoder::strategyActions(record));
    default:
        return 0;
    }
}

int QCloudStockDll::takeStocks(const CloudStockRecordDecoder::PickedStocks& stocks) {
    // The capped warning goes out even though the pick is still stored; an empty pick adds no
    // group and answers 0.
    if (stocks.capped) emit message(kCappedMessage);
    if (stocks.codes.isEmpty()) {
        emit message(kNothingPickedMessage);
        return 0;
    }
    // The time text serves as both the group id and its name.
    const QString name = groupNameNow();
    CloudStockDocument::addGroup(name, name, stocks.codes);
    announceChange();
    emit picked(name);
    return 1;
}

int QCloudStockDll::takeActions(const QVector<CloudStockRecordDecoder::StrategyAction>& actions) {
    const QBaseService rights;
    // Every "TS-" action is checked before any command is sent, so one refused right stops the
    // whole batch; actions without the prefix need no right.
    for (const auto& action : actions) {
        if (!action.id.startsWith(kStrategyPrefix)) continue;
        const auto state = rights.permissionState(kRightPrefix + action.id);
        if (state != QBaseService::PermissionState::Granted) {
            emit message(QBaseService::permissionMessage(state, kRightNamePrefix + action.name));
            return 0;
        }
    }
    for (const auto& action : actions) emit syncActionCmd(CloudStockRecordDecoder::actionCommand(action));
    return 1;
}

int QCloudStockDll::answerQuery(const CloudStockRecord& record) {
    const auto actions = CloudStockRecordDecoder::strategyActions(
        CloudStockRecord{record.kind, CloudStockRecordDecoder::itemCount(record) > 0 ? 1 : 0, record.items});
    if (actions.isEmpty() || !actions.first().id.startsWith(kStrategyPrefix)) return 0;
    // The rights store is guarded, so any thread may ask.
    return QBaseService().isPermissionRecorded(kRightPrefix + actions.first().id) ? 1 : 0;
}

void QCloudStockDll::announceChange() { emit dataChange(); }

void QCloudStockDll::setClock(std::function<QDateTime()> now) { pickClock() = std::move(now); }

QString QCloudStockDll::groupNameNow() {
    // An example: a clock reading 23:30:05 UTC yields a name whose time part is "07:30:05" of the
    // following day, with a two-digit year.
    const QDateTime now = pickClock() ? pickClock()() : QDateTime::currentDateTimeUtc();
    return now.toOffsetFromUtc(kChinaUtcOffsetSeconds).toString(QStringLiteral("yy/MM/dd HH:mm:ss"));
}
