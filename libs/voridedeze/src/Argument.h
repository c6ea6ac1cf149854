// FmlArgument: a named value handed across the C interface (static
// arguments, data from the miss callback, host-function operands, variable
// views).
#pragma once

#include <string>
#include <vector>

#include "voridedeze.h"

struct FmlArgument {
    enum class Content { Empty, Numbers, Text };

    std::string name;
    Content content = Content::Empty;
    bool literal = false;
    // Numbers written through fml_argument_data. Copied and resized as
    // floats only, so raw 32-bit patterns survive bit for bit.
    std::vector<float> storage;
    int count = 0;
    // Cells of storage that hold a value written before (kept across
    // clear(), so a refill of the same length writes no fill pass).
    size_t initialized = 0;
    // When set, the numbers live elsewhere (a variable's buffer, an
    // operand); fml_argument_data_number reads them instead of storage.
    const float *view = nullptr;
    std::string text;
    // True once the numbers were checked for NaN and infinities.
    bool verified = false;
    // Set with verified: the series' validity shape (see Value::validFrom).
    int shape = -1;
    // Set when the numbers were scanned ahead of their first use (right
    // after the miss callback wrote them, while they are still in cache):
    // scannedBad is what firstNonFinite returned.
    bool scanned = false;
    int scannedBad = -1;

    void clear()
    {
        content = Content::Empty;
        literal = false;
        count = 0;
        view = nullptr;
        text.clear();
        verified = false;
        scanned = false;
    }
    float *writeNumbers(int n);
    const float *numbers() const;
    // Index of the first NaN or infinite value, or -1; also sets shape.
    int firstNonFinite();
    // firstNonFinite, remembered in scanned and scannedBad.
    void scanAhead();
};
