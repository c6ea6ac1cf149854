/* vadizada: market data engine.
 *
 * C interface. Every exported call carries the VADIZADA_API mark. */
#ifndef VADIZADA_H
#define VADIZADA_H

#include <stdint.h>

#if defined(_WIN32)
#define VADIZADA_API __declspec(dllexport)
#else
#define VADIZADA_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Non-zero when this library serves callers built for the given version
 * (same major, at least the given minor). */
VADIZADA_API int __quote_version_check(int major, int minor, int patch);

#ifdef __cplusplus
}
#endif

#endif /* VADIZADA_H */
