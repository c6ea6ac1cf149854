/*
 * Saves the regression figure under its own type name through the shared regressionJson form.
 */
#include "paint/CPaintLinerRegression.h"

QJsonObject CPaintLinerRegression::toJson() const { return regressionJson(QStringLiteral("PaintLinerRegression")); }
