#pragma once

#include <QDateTime>
#include <QLibrary>
#include <QObject>
#include <QString>
#include <QVector>

#include <functional>

#include "services/CloudStockApi.h"
#include "services/CloudStockRecordDecoder.h"

// The process-wide holder of the stock-picking tool: made on first use, it
// loads the library beside the executable and lives until the process ends.
// It opens the tool and takes what the tool hands back through `callback`:
//   kind 0, picked securities: a new group at the head of the cloud-stock
//     document, named by the China time of the pick "%y/%m/%d %H:%M:%S"
//     (at most 500 securities; none adds nothing), then dataChange() and
//     picked(id);
//   kind 1, strategy actions: when the user holds the right "CND-" + id for
//     every "TS-" strategy, one syncActionCmd("id|period|args") per item;
//     otherwise nothing is passed on;
//   kind 2, strategy query: answers whether a right for "CND-" + id of the
//     first item is recorded at all; changes nothing.
// What the user must be told goes out as message(text); a view shows it.
//
// Threads: the callback may run on any thread. It copies the record at once;
// kinds 0 and 1 are then processed on the GUI thread (directly when called
// there, else queued, the call answering 1 for a record taken). Everything
// else is GUI thread only.
class QCloudStockDll : public QObject {
    Q_OBJECT
public:
    static const char* const kLibraryName;   // "DorivIrude"
    static const char* const kShowFunction;  // "cloud_stock_show1"

    static QCloudStockDll& instance();

    // Opens the tool; false (and nothing happens) when the library or its
    // export cannot be found.
    bool show(const QString& appName, const QString& host, const QString& user, const QString& auth, int option);

    // The program's callback handed to the tool.
    static int callback(const CloudStockRecord* record);

    // Tells every service that the document changed.
    void announceChange();

    // The clock naming the groups of picks; null restores the system clock.
    static void setClock(std::function<QDateTime()> clock);

signals:
    void dataChange();
    void syncActionCmd(const QString& str);
    void message(const QString& text);
    // A pick became the group `group_id` (after its dataChange).
    void picked(const QString& group_id);

private:
    QCloudStockDll();

    int takeRecord(const CloudStockRecord& record);
    int takeStocks(const CloudStockRecordDecoder::PickedStocks& stocks);
    int takeActions(const QVector<CloudStockRecordDecoder::StrategyAction>& actions);
    static int answerQuery(const CloudStockRecord& record);
    static QString groupNameNow();

    QLibrary m_library;
};
