#include "LocalStoreRescue.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QQmlEngine>
#include <QSqlDatabase>

LocalStoreRescue::LocalStoreRescue(QObject* parent) : QObject(parent) {}

QString LocalStoreRescue::storePath(const QString& name) const {
    QQmlEngine* engine = qmlEngine(this);
    if (!engine) return QString();
    return engine->offlineStorageDatabaseFilePath(name) + QStringLiteral(".sqlite");
}

void LocalStoreRescue::closeStore(const QString& name) const {
    // The engine names a store's connection by the MD5 of the store's name.
    const QString connection = QString::fromLatin1(QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Md5).toHex());
    if (!QSqlDatabase::contains(connection)) return;
    QSqlDatabase::database(connection, false).close();
    QSqlDatabase::removeDatabase(connection);
}

QString LocalStoreRescue::moveAside(const QString& name) const {
    const QString path = storePath(name);
    if (path.isEmpty() || !QFileInfo::exists(path)) return QString();
    closeStore(name);
    // UTC in the name: unambiguous wherever the machine is.
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = path + QStringLiteral(".damaged-") + stamp + QLatin1Char('Z');
    for (int n = 2; QFileInfo::exists(target); ++n) {
        target = path + QStringLiteral(".damaged-") + stamp + QLatin1Char('Z') + QLatin1Char('-') + QString::number(n);
    }
    if (!QFile::rename(path, target)) return QString();
    // A rollback journal belongs to the damaged file; left beside a fresh
    // one, SQLite would apply it there.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        const QString companion = path + QLatin1String(suffix);
        if (QFileInfo::exists(companion)) QFile::rename(companion, target + QLatin1String(suffix));
    }
    return target;
}
