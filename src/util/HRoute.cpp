#include "util/HRoute.h"

#include <QStringList>
#include <QUrl>

HRoute::HRoute(QObject* parent) : QObject(parent) {}

QVariantMap HRoute::getRoute(const QString& url) const {
    const QUrl u(url);
    const QString path = u.path(QUrl::FullyDecoded);
    const QString query = u.query();
    const QString fragment = u.fragment();

    QString pathQuery = path;
    if (!query.isEmpty()) pathQuery += "?" + query;

    QStringList parts;
    if (!query.isEmpty()) parts << query;
    if (!fragment.isEmpty()) parts << fragment;
    const QString queryAll = parts.join("&");

    QVariantMap route;
    route["url"] = u.toString();
    route["scheme"] = u.scheme();
    route["host"] = u.host(QUrl::FullyDecoded);
    route["port"] = u.port();
    route["path"] = path;
    route["query"] = query;
    route["fragment"] = fragment;
    route["url_query"] = u.toString(QUrl::RemoveQuery);
    route["path_query"] = pathQuery;
    route["query_all"] = queryAll;
    route["query_map"] = itemsOf(queryAll);
    return route;
}

// Items are split at "&" and at the first "=" of each. Texts stay in the
// URL's display form: delimiters that were percent-encoded in a value (an
// embedded URL, say) stay encoded, so the value can be decoded once by its
// user. An item without "=" maps its key to "".
QVariantMap HRoute::itemsOf(const QString& queryAll) {
    QVariantMap items;
    const QStringList pairs = queryAll.split('&', Qt::SkipEmptyParts);
    for (const QString& pair : pairs) {
        const int eq = pair.indexOf('=');
        const QString key = eq < 0 ? pair : pair.left(eq);
        if (key.isEmpty()) continue;
        items[key] = eq < 0 ? QString() : pair.mid(eq + 1);
    }
    return items;
}
