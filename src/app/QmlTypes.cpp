#include "app/QmlTypes.h"

#include <QtQml>

void registerQmlTypes() {
    // ORDER: the registration table; types join as their subsystems land.
}
