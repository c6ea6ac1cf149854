/*
 * Builds HttpRequest objects for scripts. The singleton provider parents each factory to its
 * engine, so create() can find that engine through parent() and give every request the engine's
 * network access manager.
 */
#include "util/HttpRequestFactory.h"

#include <QQmlEngine>

HttpRequestFactory::HttpRequestFactory(QObject* parent) : QObject(parent) {}

HttpRequest* HttpRequestFactory::create() {
    auto* request = new HttpRequest();
    if (auto* engine = qobject_cast<QQmlEngine*>(parent())) request->setNetworkAccessManager(engine->networkAccessManager());
    QQmlEngine::setObjectOwnership(request, QQmlEngine::JavaScriptOwnership);
    return request;
}

QObject* HttpRequestFactory::create(QQmlEngine* engine, QJSEngine* scriptEngine) {
    Q_UNUSED(scriptEngine);
    return new HttpRequestFactory(engine);
}
