// Drawing functions (their results become drawing operations when output)
// and the text functions that feed them. A condition is "true" where it is
// valid and nonzero; a number where a series is expected stands for every
// bar. Where a function reads "the last bar", an empty data set reads as
// no value.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "Builtins.h"

namespace vdz {

namespace {

inline bool isTrue(float v) { return v != kInvalid && v != 0.0f; }

// A series argument the drawing keeps for the rest of the run.
bool kept(Call &c, Value *a, int index, const float *&out)
{
    if (!c.series(a, index))
        return false;
    out = c.keep(a[index]);
    return true;
}

// Price where the condition is true, no value elsewhere.
bool masked(Call &c, Value *a, int condIndex, int priceIndex, const float *&out)
{
    if (!c.series(a, condIndex) || !c.series(a, priceIndex))
        return false;
    const float *cond = a[condIndex].data;
    const float *price = a[priceIndex].data;
    Value holder;
    float *m = c.newSeries(holder);
    for (int i = 0; i < c.bars; ++i)
        m[i] = isTrue(cond[i]) ? price[i] : kInvalid;
    out = m;
    return true;
}

// The value at the last bar of a number or series argument.
bool lastValue(Call &c, Value *a, int index, float &out)
{
    if (a[index].kind == Kind::Number) {
        out = a[index].number;
        return true;
    }
    if (!c.series(a, index))
        return false;
    out = c.bars > 0 ? a[index].data[c.bars - 1] : kInvalid;
    return true;
}

bool drawing(Call &c, const Drawing &d, Value &r)
{
    r = Value();
    r.kind = Kind::Drawing;
    r.drawing = c.addDrawing(d);
    return true;
}

uint32_t colourOf(float v)
{
    if (v == kInvalid || !(v > 0.0f))
        return 0;
    return v >= 16777215.0f ? 0xFFFFFFu : static_cast<uint32_t>(v);
}

}  // namespace

// DRAWKLINE(H, O, L, C): candles.
bool fnDrawkline(Call &c, Value *a, Value &r)
{
    Drawing d;
    d.opType = FML_OPTYPE_K_LINE;
    for (int k = 0; k < 4; ++k) {
        if (!kept(c, a, k, d.series[k]))
            return false;
    }
    return drawing(c, d, r);
}

// STICKLINE(COND, PRICE1, PRICE2, WIDTH, EMPTY): a bar from PRICE1 to
// PRICE2 where COND is true; WIDTH scales the bar width, EMPTY nonzero
// draws it hollow.
bool fnStickline(Call &c, Value *a, Value &r)
{
    Drawing d;
    d.opType = FML_OPTYPE_STICK;
    if (!c.number(a, 3, d.numbers[0]) || !c.number(a, 4, d.numbers[1]))
        return false;
    if (!kept(c, a, 1, d.series[0]) || !kept(c, a, 2, d.series[1]) || !kept(c, a, 0, d.series[2]))
        return false;
    return drawing(c, d, r);
}

// DRAWNUMBER(COND, PRICE, NUMBER): NUMBER written at PRICE where COND is
// true.
bool fnDrawnumber(Call &c, Value *a, Value &r)
{
    Drawing d;
    d.opType = FML_OPTYPE_NUMBER;
    if (!kept(c, a, 2, d.series[0]) || !masked(c, a, 0, 1, d.series[1]))
        return false;
    return drawing(c, d, r);
}

// DRAWTEXT(COND, PRICE, TEXT): TEXT at PRICE where COND is true.
bool fnDrawtext(Call &c, Value *a, Value &r)
{
    Drawing d;
    d.opType = FML_OPTYPE_STRING;
    if (!c.text(a, 2, d.text) || !masked(c, a, 0, 1, d.series[0]))
        return false;
    return drawing(c, d, r);
}

// DRAWICON(COND, PRICE, TYPE): icon number TYPE at PRICE where COND is true.
bool fnDrawicon(Call &c, Value *a, Value &r)
{
    Drawing d;
    d.opType = FML_OPTYPE_ICON;
    float icon;
    if (!c.number(a, 2, icon))
        return false;
    if (!isValid(icon) || !(icon >= 0.0f && icon <= 1.0e6f))
        return c.fail("icon number out of range");
    d.integer = static_cast<int32_t>(icon);
    if (!masked(c, a, 0, 1, d.series[0]))
        return false;
    return drawing(c, d, r);
}

// DRAWTEXT_FIX(COND, X, Y, TYPE, TEXT): TEXT once at fractions X, Y of the
// pane (TYPE 0 left-aligned, 1 right-aligned) when COND is true at the last
// bar; otherwise the operation carries an empty text.
bool fnDrawtextFix(Call &c, Value *a, Value &r)
{
    Drawing d;
    d.opType = FML_OPTYPE_FIX_STRING;
    float cond, align;
    if (!lastValue(c, a, 0, cond) || !c.number(a, 1, d.numbers[0]) || !c.number(a, 2, d.numbers[1])
        || !c.number(a, 3, align) || !c.text(a, 4, d.text))
        return false;
    if (!isValid(d.numbers[0]) || !isValid(d.numbers[1]))
        return c.fail("X and Y need values");
    d.integer = align == 1.0f ? 1 : 0;
    if (!isTrue(cond))
        d.text = "";
    return drawing(c, d, r);
}

// DRAWBAND(VAL1, COLOR1, VAL2, COLOR2): fills between VAL1 and VAL2 with
// COLOR1 where VAL1 is above, COLOR2 where it is below (colours as RGB()).
bool fnDrawband(Call &c, Value *a, Value &r)
{
    Drawing d;
    d.opType = FML_OPTYPE_BAND;
    float c1, c2;
    if (!c.number(a, 1, c1) || !c.number(a, 3, c2))
        return false;
    d.colors[0] = colourOf(c1);
    d.colors[1] = colourOf(c2);
    if (!kept(c, a, 0, d.series[0]) || !kept(c, a, 2, d.series[1]))
        return false;
    return drawing(c, d, r);
}

// DRAWRECT(COND, SPAN, PRICE1, PRICE2, EMPTY): a rectangle from each bar
// where COND is true to SPAN bars later, between PRICE1 and PRICE2; EMPTY 1
// draws it hollow.
bool fnDrawrect(Call &c, Value *a, Value &r)
{
    Drawing d;
    d.opType = FML_OPTYPE_RECT;
    float empty;
    if (!c.number(a, 4, empty))
        return false;
    d.integer = empty == 1.0f ? 1 : 0;
    if (!kept(c, a, 0, d.series[0]) || !kept(c, a, 1, d.series[1]) || !kept(c, a, 2, d.series[2])
        || !kept(c, a, 3, d.series[3]))
        return false;
    return drawing(c, d, r);
}

// DRAWLINE(COND1, PRICE1, COND2, PRICE2, EXPAND): a series holding straight
// segments: each starts at a bar where COND1 is true (at PRICE1; a later
// COND1 before the end moves the start) and ends at the next bar after it
// where COND2 is true (at PRICE2). EXPAND 1 extends the last segment with
// its slope to the last bar. Bars on no segment have no value.
bool fnDrawline(Call &c, Value *a, Value &r)
{
    float expand;
    if (!c.number(a, 4, expand))
        return false;
    for (int k = 0; k < 4; ++k) {
        if (!c.series(a, k))
            return false;
    }
    const float *c1 = a[0].data, *p1 = a[1].data, *c2 = a[2].data, *p2 = a[3].data;
    const int n = c.bars;
    float *out = c.newSeries(r);
    std::fill(out, out + n, kInvalid);
    int start = -1, lastFrom = -1, lastTo = -1;
    for (int i = 0; i < n; ++i) {
        if (start >= 0 && i > start && isTrue(c2[i]) && p2[i] != kInvalid) {
            const double y0 = p1[start], y1 = p2[i];
            for (int k = start; k <= i; ++k)
                out[k] = static_cast<float>(y0 + (y1 - y0) * (k - start) / (i - start));
            lastFrom = start;
            lastTo = i;
            start = -1;
        }
        if (isTrue(c1[i]) && p1[i] != kInvalid)
            start = i;
    }
    if (expand == 1.0f && lastTo >= 0) {
        const double slope = (static_cast<double>(out[lastTo]) - out[lastFrom]) / (lastTo - lastFrom);
        for (int k = lastTo + 1; k < n; ++k) {
            const double v = out[lastTo] + slope * (k - lastTo);
            out[k] = std::fabs(v) <= 3.0e38 ? static_cast<float>(v) : kInvalid;
        }
    }
    return true;
}

// POLYLINE(COND, PRICE): a series joining PRICE at consecutive bars where
// COND is true with straight lines; no value before the first and after
// the last such bar.
bool fnPolyline(Call &c, Value *a, Value &r)
{
    if (!c.series(a, 0) || !c.series(a, 1))
        return false;
    const float *cond = a[0].data, *price = a[1].data;
    const int n = c.bars;
    float *out = c.newSeries(r);
    std::fill(out, out + n, kInvalid);
    int previous = -1;
    for (int i = 0; i < n; ++i) {
        if (!isTrue(cond[i]) || price[i] == kInvalid)
            continue;
        if (previous >= 0) {
            const double y0 = price[previous], y1 = price[i];
            for (int k = previous + 1; k < i; ++k)
                out[k] = static_cast<float>(y0 + (y1 - y0) * (k - previous) / (i - previous));
        }
        out[i] = price[i];
        previous = i;
    }
    return true;
}

// OPRENAME(COND, OLD, NEW): when COND is true at the last bar, every output
// made so far named OLD is called NEW from here on. Gives COND's truth (1
// or 0) as a number.
bool fnOprename(Call &c, Value *a, Value &r)
{
    float cond;
    const char *oldName, *newName;
    if (!lastValue(c, a, 0, cond) || !c.text(a, 1, oldName) || !c.text(a, 2, newName))
        return false;
    const bool rename = isTrue(cond);
    if (rename) {
        for (Output &o : c.ctx.outputs) {
            if (std::strcmp(o.name, oldName) == 0)
                o.name = newName;
        }
    }
    r = Value::makeNumber(rename ? 1.0f : 0.0f);
    return true;
}

// CON2STR(X, N): X at the last bar as text with N decimals (N limited to
// 0..9); "" when it has no value.
bool fnCon2str(Call &c, Value *a, Value &r)
{
    float v;
    int decimals;
    if (!lastValue(c, a, 0, v) || !c.count(a, 1, decimals))
        return false;
    if (decimals > 9)
        decimals = 9;
    char buffer[64] = "";
    if (v != kInvalid)
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, static_cast<double>(v));
    r = Value::makeText(c.makeText(buffer));
    return true;
}

// STRCAT(A, B): the texts joined.
bool fnStrcat(Call &c, Value *a, Value &r)
{
    const char *x, *y;
    if (!c.text(a, 0, x) || !c.text(a, 1, y))
        return false;
    r = Value::makeText(c.makeText(std::string(x) + y));
    return true;
}

// STRCMP(A, B): 1 when the texts are equal byte for byte, else 0.
bool fnStrcmp(Call &c, Value *a, Value &r)
{
    const char *x, *y;
    if (!c.text(a, 0, x) || !c.text(a, 1, y))
        return false;
    r = Value::makeNumber(std::strcmp(x, y) == 0 ? 1.0f : 0.0f);
    return true;
}

}  // namespace vdz
