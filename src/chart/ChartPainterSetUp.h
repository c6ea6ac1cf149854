#pragma once

// Registers the scale painters ("KSCALES", "MSCALES"), the crosshair
// painters ("KCROSSHAIR", "MCROSSHAIR") and the formula-output renderers
// with the chart (ChartPainters). Idempotent; called while the QML types
// are registered, before any chart paints.
void installChartPainters();
