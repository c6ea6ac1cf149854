#include "vadizada.h"

namespace {
constexpr int kMajor = 1;
constexpr int kMinor = 19;
constexpr int kPatch = 0;
}  // namespace

extern "C" int __quote_version_check(int major, int minor, int patch) {
    (void)patch;  // patch levels never change the interface
    if (major != kMajor) return 0;
    return minor <= kMinor ? 1 : 0;
}
