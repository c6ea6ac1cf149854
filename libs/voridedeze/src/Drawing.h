// A drawing value (STICKLINE, DRAWTEXT, ...) and the output record it
// becomes. Series pointers stay valid until the context's next run or clean.
#pragma once

#include <cstdint>

#include "voridedeze.h"

namespace vdz {

struct Drawing {
    int opType = 0;                  // FmlOpType
    const float *series[4] = {};     // kind-specific, in record order
    float numbers[2] = {};           // stick width/empty, fix-string x/y
    int32_t integer = 0;             // icon number, rect empty flag, fix-string align
    uint32_t colors[2] = {};         // band colours
    const char *text = nullptr;      // string, fix string
};

struct Output {
    Drawing shape;                   // opType and fields; a line uses series[0]
    float literal = 0.0f;            // FML_OPTYPE_LITERAL_NUMBER
    const char *name = "";
    int outputType = 0;
    FmlAttributes attributes{0, 1.0f, 0};
    uint32_t shownColor = 0;         // attributes.color or the default colour
    bool inScale = true;
};

}  // namespace vdz
