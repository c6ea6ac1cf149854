/*
 * Exposes the jar's cookies and writes them to a per-user file. save() puts every cookie in full
 * raw form, one per line, and replaces the file only after the whole text has been written.
 */
#include "util/NetworkCookieJar.h"

#include <QDebug>
#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>

NetworkCookieJar::NetworkCookieJar(QObject* parent) : QNetworkCookieJar(parent) {}

QList<QNetworkCookie> NetworkCookieJar::cookies() const {
    return allCookies();
}

QString NetworkCookieJar::filePath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + "/cookies/cookies.txt";
}

bool NetworkCookieJar::save() {
    // QSaveFile does not create missing directories, so the cookies folder is made first; if that
    // fails, the open below reports the error.
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + "/cookies";
    QDir().mkpath(dir);
    QSaveFile file(filePath());
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning() << "NetworkCookieJar: cannot write" << file.fileName() << file.errorString();
        return false;
    }
    QByteArray text;
    for (const QNetworkCookie& cookie : allCookies()) text += cookie.toRawForm(QNetworkCookie::Full) + "\n";
    // A short write skips commit(), so the temporary file is discarded and the previous cookie
    // file stays as it was.
    if (file.write(text) != text.size() || !file.commit()) {
        qWarning() << "NetworkCookieJar: cannot save" << file.fileName() << file.errorString();
        return false;
    }
    return true;
}
