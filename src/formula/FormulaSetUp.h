#pragma once

#include <QString>

namespace formula {

class FormulaService;

// Registers every compiled-in formula into `registry`, in the order charts
// and the catalogue rely on: the standard indicators, the built-in groups,
// then the built-in proprietary formulas.
void registerBuiltinFormulas(FormulaService& registry);

// The formula step of start-up, run once on the GUI thread before any chart
// exists: fills the process-wide registry (only when it is still empty, so
// a second call does not register twice), applies the user's parameters
// from dataDir + "/index.param", and empties dataDir + "/formula.json", the
// server's formula list that the login view saved and nothing reads.
void setUpFormulas(const QString& dataDir);

}  // namespace formula
