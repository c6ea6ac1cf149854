// A block (sector): a named set of securities with an index security that
// stands for it.
#pragma once

#include <cstdint>
#include <vector>

namespace vadizada {

struct Block {
    int64_t id = 0;
    int category = 0;           // QUOTE_CATEGORY_*
    const char* name = "";      // owned by the universe's text pool
    int indexSecurity = -1;     // -1 when the block has none
    std::vector<int> members;   // security numbers, ascending
};

}  // namespace vadizada
