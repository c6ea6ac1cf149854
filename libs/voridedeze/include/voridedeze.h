/*
 * voridedeze: a formula engine that runs indicator programs over bar series.
 *
 * A program is a fixed sequence of op codes pushed into a context
 * (fml_ctx_op_code_push); running it evaluates every statement as a vector
 * over all bars at once and leaves named variables and drawing operations in
 * the context.
 *
 * Conventions
 * - Handles (vm, ctx, argument) are opaque pointers owned by the engine.
 *   An operation handle (FmlOp) is the operation's position cast to a
 *   pointer, so the null handle names the first operation.
 * - A series holds one float per bar, oldest bar first. FMLInvalidValue
 *   marks "no value" in every series, literal and output.
 * - Calls that can fail return 1 on success and 0 on failure. fml_vm_run
 *   leaves a readable reason in the context (fml_ctx_error_text).
 * - Pointers handed out by the engine (series data, texts, records) stay
 *   valid until the next fml_ctx_clean, fml_vm_run or fml_ctx_release of the
 *   context they came from, unless a call below says otherwise.
 * - Some cells carry raw 32-bit patterns instead of numbers (a timestamp
 *   series, a colour parameter). The engine copies such cells bit for bit
 *   and never passes them through float arithmetic unless a program
 *   computes with them.
 *
 * Callbacks (miss callback, host functions) run inside fml_vm_run. They may
 * use the fml_argument_* calls on the arguments they are given and read
 * their own data; they must not run, clean or release the context or vm.
 *
 * Thread safety: a vm and the contexts created from it belong to one thread
 * at a time. Distinct vms share nothing and may run on different threads.
 *
 * Performance: a context keeps its buffers between runs; a run over no more
 * bars than the one before allocates nothing. Statements are evaluated as
 * whole-series vectors, and a pure call repeated on the same operands within
 * a run (STD(C, M) twice) is computed once. Operators, math, the recursive
 * averages and the common window functions with a number N are computed a
 * cache-sized stretch of bars at a time, all of them over one stretch before
 * the next, with the same results as whole-series evaluation.
 */
#ifndef VORIDEDEZE_H
#define VORIDEDEZE_H

#include <stdint.h>

#if defined(_WIN32)
#define VORIDEDEZE_API __declspec(dllexport)
#else
#define VORIDEDEZE_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The "no value" marker: finite, equal to itself, distinct from ±FLT_MAX. */
VORIDEDEZE_API extern const float FMLInvalidValue;

typedef struct FmlVm FmlVm;
typedef struct FmlContext FmlContext;
typedef struct FmlArgument FmlArgument;
typedef const struct FmlOpTag *FmlOp;

/* ---- Op codes (fml_ctx_op_code_push) --------------------------------
 * A statement is its operands in postfix order, then the call, then a store,
 * then for outputs FML_OP_OUTPUT, then FML_OP_END.
 * ORDER: the interpreter's switch in Interpreter.cpp follows this list. */
enum FmlOpCode {
    FML_OP_STORE = 0,  /* pop the statement result into variable value.text
                          ("" keeps it as the unnamed statement result) */
    FML_OP_PUSH_NAME = 1,  /* push a variable, parameter or data series */
    FML_OP_PUSH_NUMBER = 2,  /* push value.number */
    FML_OP_PUSH_TEXT = 3,  /* push the text literal value.text */
    FML_OP_END = 4,  /* end of statement; the stack must be empty */
    FML_OP_CALL = 5,  /* call function or operator value.text */
    FML_OP_OUTPUT = 6  /* the statement result becomes an output: value.type,
                          name (may be "" or null), attributes (may be null) */
};

/* Output types of FML_OP_OUTPUT (the value of the program). */
enum FmlOutputType {
    FML_OUT_PLAIN = 0,  /* a series (line) or a number (literal line) */
    FML_OUT_DRAWLINE = 1,
    FML_OUT_STICKLINE = 2,
    FML_OUT_DRAWNUMBER = 3,
    FML_OUT_DRAWTEXT = 5,
    FML_OUT_DRAWBAND = 6,
    FML_OUT_DRAWICON = 7,
    FML_OUT_DRAWTEXT_FIX = 9,
    FML_OUT_DRAWRECT = 10,
    FML_OUT_DRAWKLINE = 11
};

/* Drawing operation types left by a run (fml_ctx_op_seq_get). */
enum FmlOpType {
    FML_OPTYPE_LINE = 1,
    FML_OPTYPE_STICK = 2,
    FML_OPTYPE_NUMBER = 3,
    FML_OPTYPE_STRING = 5,
    FML_OPTYPE_BAND = 6,
    FML_OPTYPE_ICON = 7,
    FML_OPTYPE_LITERAL_NUMBER = 8,
    FML_OPTYPE_FIX_STRING = 9,
    FML_OPTYPE_RECT = 10,
    FML_OPTYPE_K_LINE = 11
};

/* Output styles (FmlAttributes.style). */
enum FmlStyle {
    FML_STYLE_PLAIN = 0,
    FML_STYLE_NODRAW = -1,  /* kept for titles and values, never drawn */
    FML_STYLE_DOTTED = 1,
    FML_STYLE_COLORSTICK = 2,
    FML_STYLE_STICK = 3,
    FML_STYLE_VOLSTICK = 4,
    FML_STYLE_LINESTICK = 5,
    FML_STYLE_CROSSDOT = 6,
    FML_STYLE_CIRCLEDOT = 7,
    FML_STYLE_POINTDOT = 8
};

typedef struct FmlAttributes {
    uint32_t color;  /* 0x00BBGGRR; 0 = the renderer's next default colour */
    float thickness; /* pen width */
    int32_t style;   /* FmlStyle, or the base-series styles -8, -9, -11 */
} FmlAttributes;

/* The argument of one op: three words. */
typedef struct FmlOpArg {
    union {
        float number;     /* FML_OP_PUSH_NUMBER */
        int32_t type;     /* FML_OP_OUTPUT: FmlOutputType */
        const char *text; /* every other op: a UTF-8 name or text */
    } value;
    const char *name;                  /* FML_OP_OUTPUT: output name */
    const FmlAttributes *attributes;   /* FML_OP_OUTPUT: look */
} FmlOpArg;

/* Host function: args[0] is the result, args[1..argc] the call's
 * arguments. Return 1 after setting the result, 0 to fail the run. */
typedef int (*FmlHostFunction)(void *user, int argc, FmlArgument *const *args);

/* Miss callback: fill arg for the unresolved name and return 1, or return
 * 0 (the run then fails with "unknown name"). Called at most once per name
 * and run; the value stays for the rest of the run. */
typedef int (*FmlMissCallback)(void *user, FmlContext *ctx, FmlArgument *arg, const char *name);

/* ---- Virtual machine -------------------------------------------------- */
VORIDEDEZE_API FmlVm *fml_vm_create(void);
VORIDEDEZE_API void fml_vm_release(FmlVm *vm);
/* Registers (or replaces) a host function taking argc arguments. Host
 * functions are found before the built-in library, without regard to case. */
VORIDEDEZE_API int fml_vm_reg_fn(FmlVm *vm, void *user, const char *name, FmlHostFunction callback, int argc);
/* Loads a plug-in (voridedeze_plugin.h) into slot 1..3, replacing what the
 * slot held. A Windows-style name "x.dll" also tries "libx.so" and "x.so";
 * a bare name is looked for beside the executable first. Returns 0, quietly,
 * when the file is missing or is no plug-in. */
VORIDEDEZE_API int fml_vm_load_ext_dll(FmlVm *vm, const char *file, int slot);
/* Runs ctx's program over its data. 0 on failure: see fml_ctx_error_text. */
VORIDEDEZE_API int fml_vm_run(FmlVm *vm, FmlContext *ctx);

/* ---- Context ---------------------------------------------------------- */
VORIDEDEZE_API FmlContext *fml_ctx_create(FmlVm *vm);
/* A context must be released before the vm it was created with. */
VORIDEDEZE_API void fml_ctx_release(FmlContext *ctx);
/* Appends one op; the texts are copied. Returns 0 for a null ctx or arg;
 * an unknown op code is kept and fails the run with a clear reason. */
VORIDEDEZE_API int fml_ctx_op_code_push(FmlContext *ctx, int op, const FmlOpArg *arg);
/* Drops outputs, variables and the error text; the program, the static
 * arguments and the buffers (for reuse) stay. */
VORIDEDEZE_API void fml_ctx_clean(FmlContext *ctx);
/* Sets the bar count of the next run (0 .. 1<<28). */
VORIDEDEZE_API int fml_ctx_data_length(FmlContext *ctx, int bars);
VORIDEDEZE_API void fml_ctx_miss_callback(FmlContext *ctx, void *user, FmlMissCallback callback);
/* Why the last run failed; "" after a successful run or a clean. */
VORIDEDEZE_API const char *fml_ctx_error_text(const FmlContext *ctx);

/* ---- Arguments -------------------------------------------------------- */
/* A static argument (a parameter), created empty when missing. It keeps
 * its value across runs and cleans. */
VORIDEDEZE_API FmlArgument *fml_get_static_argument(FmlContext *ctx, const char *name);
/* A variable assigned by the last run, or a data series the run obtained
 * from the miss callback; null when there is none. */
VORIDEDEZE_API FmlArgument *fml_get_argument(FmlContext *ctx, const char *name);
/* Marks the argument a literal (nonzero) or a series (0). */
VORIDEDEZE_API void fml_argument_literal(FmlArgument *arg, int literal);
/* Makes the argument hold count floats and returns them for writing. Values
 * kept from before stay; new cells start as FMLInvalidValue. A literal
 * reads element 0; a series must hold one float per bar. */
VORIDEDEZE_API float *fml_argument_data(FmlArgument *arg, int count);
/* Makes the argument the text of length bytes (strlen when negative). */
VORIDEDEZE_API void fml_argument_string(FmlArgument *arg, const char *text, int length);
/* The argument's numbers, or null for a text or an empty argument. A
 * variable holding a literal reads as one value per bar of the last run. */
VORIDEDEZE_API const float *fml_argument_data_number(FmlArgument *arg);
/* Number of floats behind fml_argument_data_number. */
VORIDEDEZE_API int fml_argument_data_count(FmlArgument *arg);
/* The argument's text, or null when it is no text. */
VORIDEDEZE_API const char *fml_argument_text(FmlArgument *arg);

/* ---- Results: drawing operations ------------------------------------- */
/* Operations of the given type (FmlOpType), or of all types for -1. */
VORIDEDEZE_API int fml_ctx_op_count(FmlContext *ctx, int type);
/* Operation i in output order: its FmlOpType and handle. */
VORIDEDEZE_API int fml_ctx_op_seq_get(FmlContext *ctx, int i, int *type, FmlOp *op);

/* Record head. Bytes 0-19 belong to the engine; the renderers read colour,
 * thickness and style. No pointer: the layout is fixed on every platform. */
typedef struct FmlOpHead {
    int32_t type;        /* FmlOpType */
    int32_t position;    /* index in output order */
    int32_t bars;        /* length of every series of the record */
    int32_t output_type; /* FmlOutputType declared by the program */
    int32_t in_scale;    /* 1 when fml_ctx_output_maxmin reads it */
    uint32_t color;      /* 0x00BBGGRR, 0 = next default colour */
    float thickness;
    int32_t style;
} FmlOpHead;

typedef struct FmlOpLine { FmlOpHead head; const float *values; } FmlOpLine;
typedef struct FmlOpKLine {
    FmlOpHead head;
    const float *high, *open, *low, *close;
} FmlOpKLine;
typedef struct FmlOpStick {
    FmlOpHead head;
    float width;      /* width factor */
    float empty;      /* 0 filled, else hollow */
    const float *price1, *price2, *condition;
} FmlOpStick;
typedef struct FmlOpNumber { FmlOpHead head; const float *numbers, *prices; } FmlOpNumber;
/* prices hold FMLInvalidValue where the text is not drawn. */
typedef struct FmlOpString { FmlOpHead head; const float *prices; const char *text; } FmlOpString;
typedef struct FmlOpBand {
    FmlOpHead head;
    const float *values1, *values2;
    uint32_t color1, color2; /* 0x00BBGGRR */
} FmlOpBand;
typedef struct FmlOpIcon { FmlOpHead head; const float *prices; int32_t icon; } FmlOpIcon;
typedef struct FmlOpLiteralNumber { FmlOpHead head; float value; } FmlOpLiteralNumber;
typedef struct FmlOpFixString {
    FmlOpHead head;
    float x, y;     /* fractions of the pane's width and height */
    int32_t align;  /* 0 left, 1 right of the point */
    const char *text;  /* "" when the condition did not hold at the last bar */
} FmlOpFixString;
typedef struct FmlOpRect {
    FmlOpHead head;
    int32_t empty;  /* 1 hollow, else filled */
    const float *condition, *span, *price1, *price2;
} FmlOpRect;

/* Each accessor fills a record for op and returns 1, or returns 0 when op
 * is out of range or of another type. */
VORIDEDEZE_API int fml_ctx_op_line(FmlContext *ctx, FmlOpLine *record, FmlOp op);
VORIDEDEZE_API int fml_ctx_op_stick(FmlContext *ctx, FmlOpStick *record, FmlOp op);
VORIDEDEZE_API int fml_ctx_op_number(FmlContext *ctx, FmlOpNumber *record, FmlOp op);
VORIDEDEZE_API int fml_ctx_op_string(FmlContext *ctx, FmlOpString *record, FmlOp op);
VORIDEDEZE_API int fml_ctx_op_band(FmlContext *ctx, FmlOpBand *record, FmlOp op);
VORIDEDEZE_API int fml_ctx_op_icon(FmlContext *ctx, FmlOpIcon *record, FmlOp op);
VORIDEDEZE_API int fml_ctx_op_literal_number(FmlContext *ctx, FmlOpLiteralNumber *record, FmlOp op);
VORIDEDEZE_API int fml_ctx_op_fix_string(FmlContext *ctx, FmlOpFixString *record, FmlOp op);
VORIDEDEZE_API int fml_ctx_op_rect(FmlContext *ctx, FmlOpRect *record, FmlOp op);
VORIDEDEZE_API int fml_ctx_op_k_line(FmlContext *ctx, FmlOpKLine *record, FmlOp op);

/* Widens *max and *min over the valid values that the drawn outputs show
 * in bars first .. first + count - 1 (NODRAW outputs and fixed texts do not
 * count; stick styles and sticks include their zero base). Returns the
 * number of values read. */
VORIDEDEZE_API int fml_ctx_output_maxmin(FmlContext *ctx, int first, int count, float *max, float *min);

/* One named output at one bar. */
typedef struct FmlOutputEntry {
    const char *name;
    float value;     /* FMLInvalidValue = none */
    uint32_t color;  /* 0x00BBGGRR, never 0: default colours resolved */
} FmlOutputEntry;

/* Fills up to capacity entries for the named line and number outputs at
 * bar (NODRAW ones included) and returns how many it filled. */
VORIDEDEZE_API int fml_ctx_output_selected_value(FmlContext *ctx, int bar, FmlOutputEntry *entries, int capacity);

#ifdef __cplusplus
}
#endif

#endif /* VORIDEDEZE_H */
