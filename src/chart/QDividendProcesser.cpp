/*
 * Only the constructor, which hands parent to QObject and leaves every holder empty.
 */
#include "chart/QDividendProcesser.h"

QDividendProcesser::QDividendProcesser(QObject* parent) : QObject(parent) {}
