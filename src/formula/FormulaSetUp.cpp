/*
 * Runs the formula step of start-up. The registry is filled before parameters are loaded, because
 * loadParams finds formulas by name and skips unknown ones. The server's formula list is then
 * replaced with an empty file.
 */
#include "formula/FormulaSetUp.h"

#include <QDebug>
#include <QFile>
#include <QSaveFile>

#include "formula/BuiltinFormulaGroups.h"
#include "formula/FormulaService.h"
#include "formula/ProprietaryFormulas.h"
#include "formula/StandardFormulas.h"

namespace formula {

namespace {

void emptyServerFormulaList(const QString& path) {
    QSaveFile file(path);
    // Committing after writing nothing leaves an empty file; a failure is only logged.
    if (!file.open(QIODevice::WriteOnly) || !file.commit())
        qWarning() << "formula: cannot empty" << path << file.errorString();
}

}  // namespace

void registerBuiltinFormulas(FormulaService& registry) {
    registerStandardFormulas(registry);
    registerBuiltinFormulaGroups(registry);
    registerProprietaryFormulas(registry);
}

void setUpFormulas(const QString& dataDir) {
    FormulaService& registry = FormulaService::instance();
    // addFormula does not remove duplicates, so this guard keeps a second call from registering
    // everything twice.
    if (registry.formulas().empty()) registerBuiltinFormulas(registry);
    // The result is ignored: a missing or incomplete file keeps the built-in defaults.
    registry.loadParams(QFile::encodeName(dataDir + "/index.param").toStdString());
    emptyServerFormulaList(dataDir + "/formula.json");
}

}  // namespace formula
