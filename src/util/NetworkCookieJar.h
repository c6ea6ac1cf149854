#pragma once

#include <QList>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QString>

// The system's cookie jar type. When it is a manager's jar, HttpRequest
// sends all of its cookies with every request. Its own behaviour is saving
// the cookies to "cookies/cookies.txt" in the data directory, one cookie per
// line in full Set-Cookie form.
class NetworkCookieJar : public QNetworkCookieJar {
    Q_OBJECT
public:
    explicit NetworkCookieJar(QObject* parent = nullptr);

    // Every cookie of the jar, whatever its URL.
    QList<QNetworkCookie> cookies() const;

    static QString filePath();

public slots:
    // Replaces the file atomically; false (and nothing written) when it
    // cannot be written.
    bool save();
};
