/*
 * Turns a tool's result record into Qt values before the callback returns. The count and pointer
 * are checked once in itemCount, and each item is read by the layout its kind names. Securities
 * are capped and turned into the same {code, market_id} objects the group documents use.
 * Strategies become StrategyAction values, and actionCommand builds the bounded command text from
 * one of them.
 */
#include "services/CloudStockRecordDecoder.h"

#include <QJsonObject>

#include <cstring>

namespace {

constexpr size_t kUsedCodeBytes = 6;

QString utf8OrEmpty(const char* text) { return text != nullptr ? QString::fromUtf8(text) : QString(); }

QString wideOrEmpty(const wchar_t* text) {
    return text != nullptr ? QString::fromWCharArray(text, int(std::wcslen(text))) : QString();
}

}  // namespace

int CloudStockRecordDecoder::itemCount(const CloudStockRecord& record) {
    if (record.count <= 0 || record.items == nullptr) return 0;
    return record.count;
}

CloudStockRecordDecoder::PickedStocks CloudStockRecordDecoder::pickedStocks(const CloudStockRecord& record) {
    PickedStocks picked;
    int count = itemCount(record);
    // With 620 items, 500 are read and capped is set.
    if (count > kMaxPickedStocks) {
        picked.capped = true;
        count = kMaxPickedStocks;
    }
    const auto* items = static_cast<const CloudStockCode*>(record.items);
    for (int i = 0; i < count; ++i) {
        const char* code = items[i].code;
        // Only the first 6 bytes count: "600000XY" reads as "600000", and a shorter code ends at
        // its zero byte.
        const size_t length = strnlen(code, kUsedCodeBytes);
        picked.codes.append(QJsonObject{{"code", QString::fromUtf8(code, int(length))},
                                        {"market_id", QString::number(items[i].market)}});
    }
    return picked;
}

QVector<CloudStockRecordDecoder::StrategyAction> CloudStockRecordDecoder::strategyActions(
    const CloudStockRecord& record) {
    QVector<StrategyAction> actions;
    const int count = itemCount(record);
    const auto* items = static_cast<const CloudStockStrategy*>(record.items);
    actions.reserve(count);
    for (int i = 0; i < count; ++i) {
        actions.append(StrategyAction{wideOrEmpty(items[i].name), utf8OrEmpty(items[i].id),
                                      utf8OrEmpty(items[i].args), items[i].period, items[i].type});
    }
    return actions;
}

QString CloudStockRecordDecoder::actionCommand(const StrategyAction& action) {
    QString command = QStringLiteral("%1|%2|%3").arg(action.id).arg(action.period).arg(action.args);
    if (command.size() <= kMaxActionCommandLength) return command;
    int end = kMaxActionCommandLength;
    // Never split a surrogate pair.
    if (command.at(end - 1).isHighSurrogate()) --end;
    return command.left(end);
}
