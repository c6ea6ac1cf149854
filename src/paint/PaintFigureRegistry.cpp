/*
 * Maps figure class names and saved type names to creator functions. The table is filled once, on
 * the first call to instance(). Lookups return a new figure, or null for an unknown name.
 */
#include "paint/PaintFigureRegistry.h"

const PaintFigureRegistry& PaintFigureRegistry::instance() {
    // Built once and then shared; C++ initialises a function-local static only once, even under
    // concurrent first calls.
    static const PaintFigureRegistry registry = [] {
        PaintFigureRegistry r;
        fillPaintFigureTable(r);
        return r;
    }();
    return registry;
}

void PaintFigureRegistry::addCreator(const QString& className, const QString& typeName, Creator creator) {
    // Null creators are ignored, and an empty name skips only its own map.
    if (!creator)
        return;
    if (!className.isEmpty())
        m_byClass.insert(className, creator);
    if (!typeName.isEmpty())
        m_byType.insert(typeName, creator);
}

std::unique_ptr<CPaintMethodBase> PaintFigureRegistry::createByClass(const QString& className) const {
    const Creator creator = creatorForClass(className);
    // An unknown name gives no creator, and so a null result.
    return creator ? creator() : nullptr;
}

std::unique_ptr<CPaintMethodBase> PaintFigureRegistry::createByType(const QString& typeName) const {
    const Creator creator = creatorForType(typeName);
    return creator ? creator() : nullptr;
}
