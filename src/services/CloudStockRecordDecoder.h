#pragma once

#include <QJsonArray>
#include <QString>
#include <QVector>

#include "services/CloudStockApi.h"

// Copies a picking result record into plain values, so that nothing above
// this class keeps a pointer the tool owns. Any thread; stateless.
class CloudStockRecordDecoder {
public:
    // Results beyond this many securities are dropped.
    static constexpr int kMaxPickedStocks = 500;
    // An action command is at most this many characters.
    static constexpr int kMaxActionCommandLength = 128;

    struct PickedStocks {
        QJsonArray codes;  // {code, market_id}, in the record's order
        bool capped = false;  // the record held more than kMaxPickedStocks
    };

    struct StrategyAction {
        QString name;
        QString id;
        QString args;
        int period = 0;
        int type = 0;
    };

    // The items a record's count and pointer describe (0 for a negative
    // count or a null pointer).
    static int itemCount(const CloudStockRecord& record);
    static PickedStocks pickedStocks(const CloudStockRecord& record);
    static QVector<StrategyAction> strategyActions(const CloudStockRecord& record);

    // "id|period|args", cut at a character boundary to at most
    // kMaxActionCommandLength characters.
    static QString actionCommand(const StrategyAction& action);
};
