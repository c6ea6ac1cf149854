/*
 * Keeps op texts in a deque, so earlier pointers stay valid.
 */
#include "Program.h"

namespace vdz {

const char *Program::keep(const char *text)
{
    texts.emplace_back(text);
    return texts.back().c_str();
}

}  // namespace vdz
