#pragma once

#include <QObject>
#include <QString>

#include "vadizada.h"

// Keeps every security the quote server announces in the table
// StockDictionary of the QML local-storage database "vesk", with the route
// of the security's view, so the keyboard wizard finds securities and
// commands in one query. Rows are replaced per (code, market) and never
// deleted: securities the server stops sending, and the command rows the QML
// layer writes (market 0), stay.
class StockDictionary : public QObject {
    Q_OBJECT
public:
    // Created on first use (GUI thread); connects itself to the quote proxy's
    // code-table signal.
    static StockDictionary* instance();

    // The database file of "vesk" for a QML engine whose offline storage
    // path is the data directory (created when missing).
    static QString databaseFilePath();

    // The route that selecting the security opens.
    static QString routeOf(const QString& code, int market, int type, const QString& name,
                           const QString& pinyin);

    // Writes `count` code-table entries in one transaction, creating the table
    // when missing. False when the database cannot be opened or the
    // transaction cannot be committed; then nothing is written.
    bool writeEntries(const QuoteCodeInfo* entries, int count);

public slots:
    void onQuoteCodes(QuoteReply* rpl);

private:
    StockDictionary();

    QString m_databasePath;
};
