#pragma once

// Registers the compiled types for the QML layer, version 1.0, in the fixed
// table order.
void registerQmlTypes();
