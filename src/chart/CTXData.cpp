/*
 * Gives pixels per value unit; a flat range yields one.
 */
#include "chart/CTXData.h"

float CTXData::valueFactor() const {
    if (max == min)
        return 1.0f;
    return float(rect.height()) / (max - min);
}
