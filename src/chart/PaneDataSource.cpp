/*
 * Supplies a pane's data to the formula engine on demand. The miss callback fills an argument that
 * the formula names but the engine lacks, either with one literal or with one cell per bar of the
 * pane's data set. The DYNAINFO host function returns single values from the chart's current set.
 * Both write straight into argument storage obtained from the engine. Unknown names and codes
 * return 0 and leave the argument untouched.
 */
#include "chart/PaneDataSource.h"

#include <cstring>

#include "chart/CTXData.h"

namespace {

void setLiteral(FmlArgument* arg, float value) {
    // Marks the argument as a one-cell literal before its single cell is written.
    fml_argument_literal(arg, 1);
    fml_argument_data(arg, 1)[0] = value;
}

template <typename Read>
void setSeries(FmlArgument* arg, const KDataSet& bars, Read read) {
    const int n = int(bars.size());
    // Storage for n cells; when the engine returns none, nothing is written.
    float* cells = fml_argument_data(arg, n);
    if (!cells)
        return;
    for (int i = 0; i < n; ++i)
        cells[i] = read(bars[size_t(i)], i, n);
}

}  // namespace

int PaneDataSource::dynaInfo(void* user, int argc, FmlArgument* const* args) {
    // user points at the chart's current-data pointer, which QChart::runFormulas sets only while a
    // formula runs.
    const KDataSet* bars = user ? *static_cast<const KDataSet* const*>(user) : nullptr;
    if (!bars || bars->empty() || argc < 1 || !args[1])
        return 0;
    // The code is the first cell of the second argument, truncated to int.
    const float* numbers = fml_argument_data_number(args[1]);
    if (!numbers)
        return 0;
    const int n = int(numbers[0]);
    if (n == 3) {
        setLiteral(args[0], bars->front().p_close);
        return 1;
    }
    if (n == 11) {
        setLiteral(args[0], bars->back().avg_price);
        return 1;
    }
    return 0;
}

int PaneDataSource::missCallback(void* user, FmlContext*, FmlArgument* arg, const char* name) {
    const CTXData* pane = static_cast<const CTXData*>(user);
    if (!pane || !arg || !name)
        return 0;
    // An empty set stands in for a pane without data, so series names are served with zero cells.
    static const KDataSet kNoBars;
    const KDataSet& bars = pane->kdata ? *pane->kdata : kNoBars;
    auto is = [name](const char* candidate) { return std::strcmp(name, candidate) == 0; };

    // Names are compared exactly and case-sensitively, and the first match wins. For 3 bars,
    // ISLASTBAR gives 0, 0, 1, BARSTATUS gives 1, 0, 2 and CURRBARSCOUNT gives 3, 2, 1.
    if (is("PERIOD"))
        setLiteral(arg, 5.0f);
    else if (is("DRAWNULL"))
        setLiteral(arg, FMLInvalidValue);
    else if (is("TOTALFZNUM") || is("FROMOPEN"))
        setLiteral(arg, 240.0f);
    else if (is("C"))
        setSeries(arg, bars, [](const KData& b, int, int) { return b.close; });
    else if (is("H"))
        setSeries(arg, bars, [](const KData& b, int, int) { return b.high; });
    else if (is("L"))
        setSeries(arg, bars, [](const KData& b, int, int) { return b.low; });
    else if (is("O"))
        setSeries(arg, bars, [](const KData& b, int, int) { return b.open; });
    else if (is("V"))
        setSeries(arg, bars, [](const KData& b, int, int) { return b.vol; });
    else if (is("AMO") || is("AMT"))
        setSeries(arg, bars, [](const KData& b, int, int) { return b.sum; });
    else if (is("ISLASTBAR"))
        setSeries(arg, bars, [](const KData&, int i, int n) { return i == n - 1 ? 1.0f : 0.0f; });
    else if (is("BARSTATUS"))
        setSeries(arg, bars, [](const KData&, int i, int n) { return i == 0 ? 1.0f : (i == n - 1 ? 2.0f : 0.0f); });
    else if (is("CURRBARSCOUNT"))
        setSeries(arg, bars, [](const KData&, int i, int n) { return float(n - i); });
    else if (is("DATE"))
        setSeries(arg, bars, [](const KData& b, int, int) { return float(b.date); });
    else if (is("ZSTJJ"))
        setSeries(arg, bars, [](const KData& b, int, int) { return b.avg_price; });
    else if (is("TIMESTAMP"))
        setSeries(arg, bars, [](const KData& b, int, int) {
            float cell;
            std::memcpy(&cell, &b.time, sizeof cell);  // the time's bits, not a number
            return cell;
        });
    else if (is("CODE"))
        fml_argument_string(arg, pane->code_info.code, 6);
    else
        return 0;
    return 1;
}
