/* voridedeze: formula engine running indicator programs over bar series. */
#ifndef VORIDEDEZE_H
#define VORIDEDEZE_H

#if defined(_WIN32)
#define VORIDEDEZE_API __declspec(dllexport)
#else
#define VORIDEDEZE_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The "no value" marker of every series. */
VORIDEDEZE_API extern const float FMLInvalidValue;

#ifdef __cplusplus
}
#endif

#endif /* VORIDEDEZE_H */
