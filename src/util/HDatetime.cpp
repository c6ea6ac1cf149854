/*
 * Exposes ChinaTimeText's formatting and parsing to scripts; a uint stamp cannot name a time
 * before 1970.
 */
#include "util/HDatetime.h"

#include "util/ChinaTimeText.h"

HDatetime::HDatetime(QObject* parent) : QObject(parent) {}

QString HDatetime::formatV(const QString& format, uint timestamp) const {
    return ChinaTimeText::format(timestamp, format);
}

qint64 HDatetime::fromStringV(const QString& str, const QString& fstr) const {
    return ChinaTimeText::parse(str, fstr);
}
