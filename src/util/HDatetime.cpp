#include "util/HDatetime.h"

#include <QDateTime>

HDatetime::HDatetime(QObject* parent) : QObject(parent) {}

QString HDatetime::formatV(const QString& format, uint timestamp) const {
    return QDateTime::fromSecsSinceEpoch(timestamp, Qt::LocalTime).toString(format);
}

qint64 HDatetime::fromStringV(const QString& str, const QString& fstr) const {
    return QDateTime::fromString(str, fstr).toSecsSinceEpoch();
}
