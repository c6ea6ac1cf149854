#pragma once

#include <QObject>

#include "util/HttpRequest.h"

class QJSEngine;
class QQmlEngine;

// Makes HttpRequest objects for the scripts. A factory whose parent is a QML
// engine hands its requests that engine's network access manager.
class HttpRequestFactory : public QObject {
    Q_OBJECT
public:
    explicit HttpRequestFactory(QObject* parent = nullptr);

    // The new request belongs to the script engine (collected with its value).
    Q_INVOKABLE HttpRequest* create();

    // Singleton provider for QML registration: one factory per engine,
    // parented to that engine.
    static QObject* create(QQmlEngine* engine, QJSEngine* scriptEngine);
};
