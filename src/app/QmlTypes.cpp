#include "app/QmlTypes.h"

#include <QtQml>

#include "models/MQModel.h"
#include "models/PriceModel.h"
#include "models/QDetailedModel.h"
#include "quote/ServerStateModel.h"

void registerQmlTypes() {
    // ORDER: the registration table; types join as their subsystems land.
    qmlRegisterType<ServerStateModel>("ServerStateModel", 1, 0, "ServerStateModel");
    qmlRegisterType<MQModel>("MQModel", 1, 0, "MQModel");
    qmlRegisterType<PriceModel>("PriceModel", 1, 0, "PriceModel");
    qmlRegisterType<QDetailedModel>("QDetailedModel", 1, 0, "QDetailedModel");
}
