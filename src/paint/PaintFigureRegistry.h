#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <type_traits>

#include "paint/CPaintMethodBase.h"

// Creates drawing figures by tool class name ("CPaintSegment", as the
// drawing-tool panel names them) and by the type name of their saved form
// ("PaintSegment").
//
// The process-wide instance is filled once, on first use, by
// fillPaintFigureTable() (PaintFigureTable.cpp), which lists every figure.
class PaintFigureRegistry {
public:
    using Creator = std::unique_ptr<CPaintMethodBase> (*)();

    static const PaintFigureRegistry& instance();

    // Registers figure T. An empty className registers T for loading only
    // (figures the panel does not offer, placed by the chart itself).
    template <typename T>
    void add(const QString& className, const QString& typeName) {
        static_assert(std::is_base_of<CPaintMethodBase, T>::value, "figures derive from CPaintMethodBase");
        addCreator(className, typeName, []() -> std::unique_ptr<CPaintMethodBase> { return std::make_unique<T>(); });
    }
    void addCreator(const QString& className, const QString& typeName, Creator creator);

    // Null when the name is not registered.
    Creator creatorForClass(const QString& className) const { return m_byClass.value(className, nullptr); }
    Creator creatorForType(const QString& typeName) const { return m_byType.value(typeName, nullptr); }
    std::unique_ptr<CPaintMethodBase> createByClass(const QString& className) const;
    std::unique_ptr<CPaintMethodBase> createByType(const QString& typeName) const;

    QStringList classNames() const { return m_byClass.keys(); }
    QStringList typeNames() const { return m_byType.keys(); }

private:
    QHash<QString, Creator> m_byClass;
    QHash<QString, Creator> m_byType;
};

// Registers every drawing figure of the terminal (PaintFigureTable.cpp).
void fillPaintFigureTable(PaintFigureRegistry& registry);
