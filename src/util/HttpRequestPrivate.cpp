/*
 * Only the constructor lives here; every field starts from its in-class initializer.
 */
#include "util/HttpRequestPrivate.h"

HttpRequestPrivate::HttpRequestPrivate(QObject* parent) : QObject(parent) {}
