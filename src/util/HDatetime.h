#pragma once

#include <QObject>
#include <QString>

// Time stamps (seconds since 1970) to and from China-time text (market
// times read the same wherever the terminal runs), with Qt's
// date-time format syntax ("yyyy-MM-dd", "HH:mm", ...).
class HDatetime : public QObject {
    Q_OBJECT
public:
    explicit HDatetime(QObject* parent = nullptr);

    Q_INVOKABLE QString formatV(const QString& format, uint timestamp) const;

    // An unparsable text gives what Qt gives for an invalid date-time.
    Q_INVOKABLE qint64 fromStringV(const QString& str, const QString& fstr) const;
};
