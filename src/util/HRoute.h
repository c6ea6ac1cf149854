#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

// Splits the program's internal route URLs ("app://qml/...", "app://curview/?#chart=mline")
// and ordinary web URLs into their parts. Parameters may travel in the query
// or in the fragment; `query_map` merges both, fragment items last.
class HRoute : public QObject {
    Q_OBJECT
public:
    explicit HRoute(QObject* parent = nullptr);

    // Keys: url, scheme, host, port, path, query, fragment, url_query,
    // path_query, query_all, query_map.
    Q_INVOKABLE QVariantMap getRoute(const QString& url) const;

private:
    static QVariantMap itemsOf(const QString& queryAll);
};
