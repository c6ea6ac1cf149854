/*
 * Builds the filler bar: a zero date and time make isMissing true, and every value holds the
 * formula invalid marker.
 */
#include "chart/KData.h"

#include "voridedeze.h"

KData KData::missing() {
    const float none = FMLInvalidValue;
    return KData{0, 0u, none, none, none, none, none, none, none, none, none};
}
