#ifndef CLOUD_STOCK_API_H
#define CLOUD_STOCK_API_H

/*
 * The stock-picking tool's interface: a library beside the executable
 * ("DorivIrude.dll" on Windows, "libDorivIrude.so" or "DorivIrude.so" on
 * Linux) exporting one function, "cloud_stock_show1", which opens the tool.
 *
 * Conventions:
 * (1) The four strings handed to cloud_stock_show1 are zero-terminated UTF-8
 *     and valid only during that call; the tool copies what it keeps.
 * (2) The tool hands results back by calling the program's callback with a
 *     record; the record and everything it points to need to stay valid only
 *     during that call. The callback may be called at any later time, from
 *     any thread; the program copies the record before it returns.
 * (3) `count` items of the kind's layout follow `items`; a negative count or
 *     a null `items` with a positive count is treated as no items. A null
 *     string pointer reads as an empty string.
 * (4) Callback answers: kind 0 and 1, 1 when the record was taken (a group
 *     was added, the actions were passed on), else 0; kind 2, 1 when a right
 *     for "CND-" + id is recorded for the user, else 0.
 */

#include <stdint.h>
#include <wchar.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ORDER: the kinds are fixed by the tools already written against them. */
enum {
    CLOUD_STOCK_KIND_STOCKS = 0,    /* items are CloudStockCode */
    CLOUD_STOCK_KIND_ACTIONS = 1,   /* items are CloudStockStrategy */
    CLOUD_STOCK_KIND_QUERY = 2      /* items are CloudStockStrategy; only the first counts */
};

/* A picked security: the trading code (its first 6 bytes are used, shorter
 * codes end with a zero byte) and the market at byte 12. */
typedef struct CloudStockCode {
    char code[12];
    int32_t market;
} CloudStockCode;

/* A saved strategy. `id` begins with "TS-" for strategies that need a
 * right; period and type are the tool's own numbers. */
typedef struct CloudStockStrategy {
    const wchar_t* name;
    const char* id;
    const char* args;
    int32_t period;
    int32_t type;
} CloudStockStrategy;

typedef struct CloudStockRecord {
    int32_t kind;
    int32_t count;
    const void* items;
} CloudStockRecord;

typedef int (*CloudStockCallback)(const CloudStockRecord* record);

/* The export, resolved by the name "cloud_stock_show1". */
typedef int (*CloudStockShowFunction)(const char* app_name, const char* host, const char* user, const char* auth,
                                      int option, CloudStockCallback callback);

#ifdef __cplusplus
}
#endif

#endif /* CLOUD_STOCK_API_H */
