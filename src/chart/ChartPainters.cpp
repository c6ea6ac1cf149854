/*
 * Keeps the process-wide lookup tables behind ChartPainters: name-keyed hashes for the scale and
 * crosshair painters, an array indexed by operation type for the output renderers, and the palette
 * cursor. All of them live in one function-local static that is created on first use, so
 * registration can run before any other static is ready.
 */
#include "chart/ChartPainters.h"

#include <QHash>

#include <array>

namespace {

struct PainterTables {
    QHash<QString, ChartPainters::ScalePainter> scales;
    QHash<QString, ChartPainters::CrosshairPainter> crosshairs;
    // Value-initialised, so a type with no registered renderer reads back as nullptr.
    std::array<ChartPainters::OutputRenderer, ChartPainters::kOperationTypes> renderers{};
    int palettePosition = 0;
};

PainterTables& tables() {
    static PainterTables instance;
    return instance;
}

// Seven entries, matching the modulo in nextPaletteColour.
const QRgb kPalette[7] = {0xFFFFFF, 0xD98024, 0xB55BAD, 0x1DB624, 0x1A98FC, 0xB6AD4E, 0xADD8E6};

}  // namespace

// A second registration under the same name replaces the first.
void ChartPainters::registerScalePainter(const QString& name, ScalePainter painter) { tables().scales[name] = painter; }

void ChartPainters::registerCrosshairPainter(const QString& name, CrosshairPainter painter) {
    tables().crosshairs[name] = painter;
}

// A type outside 0 .. kOperationTypes - 1 is dropped without any notice.
void ChartPainters::registerOutputRenderer(int type, OutputRenderer renderer) {
    if (type >= 0 && type < kOperationTypes)
        tables().renderers[size_t(type)] = renderer;
}

// QHash::value returns a null pointer for an unknown name, and callers treat that as drawing
// nothing.
ChartPainters::ScalePainter ChartPainters::scalePainter(const QString& name) { return tables().scales.value(name); }

ChartPainters::CrosshairPainter ChartPainters::crosshairPainter(const QString& name) {
    return tables().crosshairs.value(name);
}

ChartPainters::OutputRenderer ChartPainters::outputRenderer(int type) {
    if (type < 0 || type >= kOperationTypes)
        return nullptr;
    return tables().renderers[size_t(type)];
}

void ChartPainters::resetPalette() { tables().palettePosition = 0; }

QColor ChartPainters::nextPaletteColour() {
    int& position = tables().palettePosition;
    const QColor colour(kPalette[position]);
    // The position wraps after the seventh colour: position 6 returns the last entry and sets the
    // position back to 0.
    position = (position + 1) % 7;
    return colour;
}

int ChartPainters::palettePosition() { return tables().palettePosition; }
