#include "quote/StockDictionary.h"

#include <QDir>
#include <QFileInfo>
#include <QQmlEngine>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QtDebug>

#include <cstring>

#include "quote/QuoteProxy.h"

namespace {

const char kConnectionName[] = "StockDictionary";

const char kCreateTable[] =
    "CREATE TABLE IF NOT EXISTS StockDictionary   (code  TEXT(16) NOT NULL,  market  INTEGER,  "
    "name TEXT,  type  INTEGER,  pinyin TEXT,  active  TEXT,  PRIMARY KEY (code, market))";

const char kReplaceRow[] =
    "Replace INTO StockDictionary(code,market,name,type,pinyin,active) VALUES(?,?,?,?,?,?)";

// Bytes of a fixed-size field: up to the first zero byte or the field's end.
int fieldLength(const char* field, size_t size) {
    const void* end = std::memchr(field, 0, size);
    return end ? int(static_cast<const char*>(end) - field) : int(size);
}

// Length without a multi-byte sequence that the field's end cut short.
int withoutCutSequence(const char* text, int length) {
    int lead = length;
    while (lead > 0 && length - lead < 4 && (static_cast<unsigned char>(text[lead - 1]) & 0xC0) == 0x80) --lead;
    if (lead == 0) return length;
    const unsigned char first = static_cast<unsigned char>(text[lead - 1]);
    const int needed = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
    const int present = length - lead + 1;
    return present < needed ? lead - 1 : length;
}

// A name or pinyin field may end in the middle of a multi-byte character.
// The decoder would turn each byte of such a tail into a replacement
// character, so the cut sequence is dropped before decoding, and a last
// character of U+FFF0 or above that still remains is dropped after it.
QString textWithoutBrokenTail(const char* field, size_t size) {
    const int length = fieldLength(field, size);
    QString text = QString::fromUtf8(field, withoutCutSequence(field, length));
    if (!text.isEmpty() && text.at(text.size() - 1).unicode() >= 0xFFF0) text.chop(1);
    return text;
}

// Opens the dictionary's own connection to the file, replacing a stale one.
QSqlDatabase openDatabase(const QString& path) {
    if (QSqlDatabase::contains(kConnectionName)) QSqlDatabase::removeDatabase(kConnectionName);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnectionName);
    db.setDatabaseName(path);
    if (!db.open()) qWarning() << "StockDictionary: cannot open" << path << db.lastError().text();
    return db;
}

}  // namespace

StockDictionary* StockDictionary::instance() {
    static StockDictionary* const dictionary = new StockDictionary;  // lives until the process ends
    return dictionary;
}

StockDictionary::StockDictionary() : QObject(nullptr), m_databasePath(databaseFilePath()) {
    connect(QuoteProxy::instance(), &QuoteProxy::quoteCodes, this, &StockDictionary::onQuoteCodes,
            Qt::BlockingQueuedConnection);
}

QString StockDictionary::databaseFilePath() {
    const QString dataDir = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    QDir().mkpath(dataDir);
    // The QML local storage decides where a named database lives; ask an
    // engine configured as the main phase's engine is.
    QQmlEngine engine;
    engine.setOfflineStoragePath(dataDir);
    const QString base = engine.offlineStorageDatabaseFilePath(QStringLiteral("vesk"));
    QDir().mkpath(QFileInfo(base).absolutePath());
    return QDir::toNativeSeparators(base + QStringLiteral(".sqlite"));
}

QString StockDictionary::routeOf(const QString& code, int market, int type, const QString& name,
                                 const QString& pinyin) {
    return QStringLiteral("app://qml/qml/MQView.qml?code=") + code + QStringLiteral("&market=") +
           QString::number(market) + QStringLiteral("#chart=default&type=") + QString::number(type) +
           QStringLiteral("&name=") + name + QStringLiteral("&pinyin=") + pinyin;
}

void StockDictionary::onQuoteCodes(QuoteReply* rpl) {
    if (!rpl) return;
    const int count = rpl->body ? int(rpl->count) : 0;
    writeEntries(static_cast<const QuoteCodeInfo*>(rpl->body), count);
}

bool StockDictionary::writeEntries(const QuoteCodeInfo* entries, int count) {
    if (!entries) count = 0;
    bool written = false;
    {
        QSqlDatabase db = openDatabase(m_databasePath);
        if (!db.isOpen()) return false;
        QSqlQuery create(db);
        if (!create.exec(QString::fromLatin1(kCreateTable)))
            qWarning() << "StockDictionary: cannot create the table" << create.lastError().text();
        if (db.transaction()) {
            QSqlQuery replace(db);
            if (replace.prepare(QString::fromLatin1(kReplaceRow))) {
                for (int i = 0; i < count; ++i) {
                    const QuoteCodeInfo& entry = entries[i];
                    const QString code = QString::fromUtf8(entry.code, fieldLength(entry.code, sizeof entry.code));
                    const QString name = textWithoutBrokenTail(entry.name, sizeof entry.name);
                    const QString pinyin = textWithoutBrokenTail(entry.pinyin, sizeof entry.pinyin);
                    const int market = entry.market;
                    const int type = entry.type;
                    replace.bindValue(0, code);
                    replace.bindValue(1, market);
                    replace.bindValue(2, name);
                    replace.bindValue(3, type);
                    replace.bindValue(4, pinyin);
                    replace.bindValue(5, routeOf(code, market, type, name, pinyin));
                    replace.exec();  // an entry the database refuses is simply missing
                }
            } else {
                qWarning() << "StockDictionary: cannot prepare" << replace.lastError().text();
            }
            written = db.commit();
            if (!written) {
                qWarning() << "StockDictionary: commit failed" << db.lastError().text();
                db.rollback();
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(kConnectionName);
    return written;
}
