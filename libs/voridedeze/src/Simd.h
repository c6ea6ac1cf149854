// Run-time choice of the AVX2 forms of the series loops. An AVX2 form runs
// the same IEEE operations in the same order as the baseline loop (the
// AVX2 target has no fused multiply-add), so both give the same bits.
#pragma once

#if defined(__GNUC__) && defined(__x86_64__)
#define VDZ_AVX2 1
#define VDZ_TARGET_AVX2 __attribute__((target("avx2")))
// For a loop body shared by the baseline and the AVX2 form: without it the
// compiler may call the baseline copy from the AVX2 function.
#define VDZ_INLINE_LOOP inline __attribute__((always_inline))
#include <immintrin.h>
#else
#define VDZ_AVX2 0
#define VDZ_TARGET_AVX2
#define VDZ_INLINE_LOOP inline
#endif

namespace vdz {

inline bool hasAvx2()
{
#if VDZ_AVX2
    static const bool supported = __builtin_cpu_supports("avx2");
    return supported;
#else
    return false;
#endif
}

}  // namespace vdz
