/*
 * The plug-in ABI of voridedeze: a shared library of numbered series
 * functions, loaded with fml_vm_load_ext_dll(vm, file, slot) and called from
 * formulas as EXTDLLk(n, A, B, C), k being the slot (1..3) and n the
 * function number (1 .. count).
 *
 * A plug-in exports one C function, fml_plugin_entry, returning a table that
 * stays valid while the library is loaded. Its functions must not keep the
 * pointers they are given and must not call back into the engine.
 */
#ifndef VORIDEDEZE_PLUGIN_H
#define VORIDEDEZE_PLUGIN_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define FML_PLUGIN_ABI_VERSION 1u
#define FML_PLUGIN_ENTRY_SYMBOL "fml_plugin_entry"

/* One call: three input series and the result, bars floats each. The engine
 * fills result with `invalid` before the call; the function writes the bars
 * it has values for. Inputs hold `invalid` where they have no value.
 * A result that is NaN or infinite fails the run. */
typedef struct FmlPluginCall {
    int32_t bars;
    float invalid;
    const float *args[3];
    float *result;
} FmlPluginCall;

/* Returns 1 on success, 0 to fail the run. */
typedef int (*FmlPluginFunction)(const FmlPluginCall *call);

typedef struct FmlPluginTable {
    uint32_t abi_version; /* FML_PLUGIN_ABI_VERSION */
    uint32_t count;       /* functions 1 .. count */
    const FmlPluginFunction *functions; /* functions[n - 1] is function n */
} FmlPluginTable;

typedef const FmlPluginTable *(*FmlPluginEntry)(void);

#ifdef __cplusplus
}
#endif

#endif /* VORIDEDEZE_PLUGIN_H */
