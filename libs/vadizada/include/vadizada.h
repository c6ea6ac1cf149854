/* vadizada: market data engine with a built-in simulated exchange.
 *
 * One C interface for the whole library. The engine runs on a thread the
 * caller gives it (quote_engine_run) and delivers every reply there; the
 * caller subscribes through contexts that it creates and configures on any
 * other thread.
 *
 * Thread safety
 * -------------
 * - quote_engine_run() runs the engine's event loop on the calling thread
 *   until quote_engine_shutdown(). Every callback runs on that thread, and
 *   only while quote_engine_run() is on the stack: once it has returned no
 *   callback runs.
 * - quote_engine_shutdown() may be called from any thread, also from inside a
 *   callback. It does not wait: it marks the engine as stopping and returns.
 *   After it has returned, no further callback *starts*; a callback that was
 *   already running when it was called is not interrupted, so a caller that
 *   waits for the engine thread must not at the same time be the thread that
 *   callback waits for. quote_engine_run() then returns promptly: work in
 *   progress on the engine thread (trading a day up to the clock, building
 *   an index history) is abandoned, no reply is sent. A shutdown that
 *   arrives while no engine runs is kept and makes the next
 *   quote_engine_run() return at once.
 * - Every quote_ctx_* call, quote_block_load(), quote_margin_load(),
 *   quote_rating_load(), quote_margin_is() and quote_block_index_block_id1()
 *   is safe from any thread at any time, also from inside a callback and
 *   while no engine runs. Context calls never wait for the engine: settings
 *   are stored at once and actions (subscribe, update, request, cancel,
 *   load_more, page_up, page_down, release) are queued to the engine thread
 *   in call order. Use one context from one thread at a time.
 * - Subscriptions outlive an engine run: when quote_engine_run() starts, it
 *   serves every context that is subscribed (as after a reconnect). One-shot
 *   actions made while no engine runs (request, load_more, paging) are
 *   dropped.
 * - A reply (QuoteReply and everything it points to) belongs to the library
 *   and is valid only during the callback that receives it. Copy what you
 *   keep. Text pointers inside records (the security texts of
 *   QuoteRealTimeMarket, the tip text of QuoteStockTip) follow the same rule.
 * - Context handles are never reused within a process. A call on a released
 *   handle returns QUOTE_E_HANDLE; a reply for a context that is released
 *   while that reply is being delivered may still arrive once, carrying the
 *   released handle (compare handles, never dereference them).
 * - quote_ctx_dump() returns a text owned by the context, valid until the
 *   next quote_ctx_dump() on that context or its release.
 *
 * Errors
 * ------
 * Calls that return int answer QUOTE_OK (0) or a negative QUOTE_E_* code. No
 * call crashes on null pointers, unknown handles, unknown types, periods or
 * fields, or malformed texts. Calls that return a value other than a status
 * say what they answer on bad input.
 *
 * Records
 * -------
 * Little-endian, fixed layouts. Records without pointers have the same size
 * and offsets on every platform (checked below). Records with pointers keep
 * their field order with native pointers; on a 32-bit build their offsets are
 * checked too. Bytes named reserved are zero.
 *
 * Times are seconds since 1970-01-01 UTC. Trading days, sessions and the
 * "date" fields follow China time (UTC+8, no daylight saving). Dates are
 * written yyyymmdd.
 */
#ifndef VADIZADA_H
#define VADIZADA_H

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#define VADIZADA_API __declspec(dllexport)
#else
#define VADIZADA_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---------------------------------------------------------------------- */
/* Status codes                                                            */

#define QUOTE_OK 0
#define QUOTE_E_HANDLE (-1)   /* unknown or released context handle */
#define QUOTE_E_ARGUMENT (-2) /* null pointer, bad count or range, malformed text */
#define QUOTE_E_UNKNOWN (-3)  /* unknown type, period, option or field id */
#define QUOTE_E_STATE (-4)    /* not possible now (no engine, engine already running, clock mode) */
#define QUOTE_E_CONFIG (-5)   /* unusable server description */

/* ---------------------------------------------------------------------- */
/* Constants                                                               */

/* Reply types (QuoteReply.type). */
#define QUOTE_REPLY_SERVER_STATE 1 /* body: QuoteServerState */
#define QUOTE_REPLY_CODES 2        /* body: count QuoteCodeInfo */
#define QUOTE_REPLY_REALTIME 3     /* body: count QuoteRealTimeMarket */
#define QUOTE_REPLY_MINUTE 4       /* body: QuoteMinPoints */
#define QUOTE_REPLY_KLINE 5        /* body: QuoteKPoints */
#define QUOTE_REPLY_DETAIL 6       /* body: QuoteDetailPoints */
#define QUOTE_REPLY_DIVIDEND 7     /* body: QuoteDividendPoints */
#define QUOTE_REPLY_STOCK_TIP 9    /* body: count QuoteStockTip */

/* Context types (quote_ctx_set_type). */
#define QUOTE_TYPE_MARKET 0    /* market data, selected by the period */
#define QUOTE_TYPE_DIVIDEND 1  /* dividend events of the first key */
#define QUOTE_TYPE_STOCK_TIP 3 /* stock tips of the first key, or of a block */

/* Periods (quote_ctx_set_peroid). */
#define QUOTE_PERIOD_REALTIME 30 /* real-time snapshots */
#define QUOTE_PERIOD_DETAIL 31   /* ticks */
#define QUOTE_PERIOD_MINUTE 32   /* minute (time-share) data of one day */
#define QUOTE_PERIOD_DAY 33
#define QUOTE_PERIOD_MIN1 34
#define QUOTE_PERIOD_MIN5 35
#define QUOTE_PERIOD_MIN15 36
#define QUOTE_PERIOD_MIN30 37
#define QUOTE_PERIOD_MIN60 38
#define QUOTE_PERIOD_WEEK 39
#define QUOTE_PERIOD_MONTH 40

/* Options (quote_ctx_set_option). The meaning depends on the period.
 * Real-time snapshots (period 30):
 *   0  the keys of quote_ctx_set_code, in the order given (unless sorted);
 *   4  a block board: the members of the block of quote_ctx_set_block, or,
 *      with block 0, the block index securities of the category of
 *      quote_ctx_set_category (1016: the concept sectors);
 *   6  the block index securities of every block the first key belongs to;
 *   12 a list: the keys of quote_ctx_set_code, or, without keys, the
 *      members of the block of quote_ctx_set_block.
 * K-line periods (33 to 40): the price adjustment
 *   1  none (raw prices), 2 forward-adjusted, 4 backward-adjusted.
 * Other periods and types ignore the option. */
#define QUOTE_OPTION_CODES 0
#define QUOTE_OPTION_BLOCK 4
#define QUOTE_OPTION_OWNER_BLOCKS 6
#define QUOTE_OPTION_LIST 12
#define QUOTE_ADJUST_NONE 1
#define QUOTE_ADJUST_FORWARD 2
#define QUOTE_ADJUST_BACKWARD 4

/* Sort orders (quote_ctx_set_sort). */
#define QUOTE_SORT_DESCENDING 0
#define QUOTE_SORT_ASCENDING 1
#define QUOTE_SORT_NONE 2

/* Markets. */
#define QUOTE_MARKET_SH 1
#define QUOTE_MARKET_SZ 2

/* Security types (QuoteCodeInfo.type). */
#define QUOTE_SECURITY_INDEX 1
#define QUOTE_SECURITY_STOCK 2
#define QUOTE_SECURITY_FUND 3
#define QUOTE_SECURITY_BOND 4

/* Block categories (quote_ctx_set_category; block ids are category * 1000 + n
 * for the industry, region and concept blocks). */
#define QUOTE_CATEGORY_MARKET 1011
#define QUOTE_CATEGORY_INDUSTRY 1014
#define QUOTE_CATEGORY_REGION 1015
#define QUOTE_CATEGORY_CONCEPT 1016

/* Market blocks. */
#define QUOTE_BLOCK_ALL_A 1101
#define QUOTE_BLOCK_SH_A 1102
#define QUOTE_BLOCK_SZ_A 1103
#define QUOTE_BLOCK_SME 1105
#define QUOTE_BLOCK_CHINEXT 1106
#define QUOTE_BLOCK_ALL_B 1107
#define QUOTE_BLOCK_SH_B 1108
#define QUOTE_BLOCK_SZ_B 1109
#define QUOTE_BLOCK_INDEX 1110 /* every index (market and block indices) */
#define QUOTE_BLOCK_FUND 1111  /* every fund of both markets */
#define QUOTE_BLOCK_STAR 1124
#define QUOTE_BLOCK_ALL 1199   /* the whole universe */
#define QUOTE_BLOCK_SH_BOND 160103
#define QUOTE_BLOCK_SZ_BOND 160104

/* Market field ids (quote_ctx_set_market_field). A real-time reply fills the
 * identity (the QuoteCodeInfo part) always and every other field only when
 * its id is asked for; fields not asked for are zero. The same ids select
 * the sort key of quote_ctx_set_sort. "sort only" ids fill the fields their
 * value is computed from.
 *
 *   id    fills                                   sorts by
 *   0     timestamp                               timestamp
 *   1     (identity)                              code (bytes)
 *   2     (identity)                              name (UTF-8 bytes)
 *   3     (identity)                              pinyin
 *   4-8   pre_close, open, high, low, close       that field
 *   9     vol                                     vol
 *   10    cur_vol                                 cur_vol
 *   11    sum                                     sum
 *   12    red_vol (outer, bought at the ask)      red_vol
 *   13    green_vol (inner, sold at the bid)      green_vol
 *   14    avg_price                               avg_price
 *   15    rise_limit                              rise_limit
 *   16    fall_limit                              fall_limit
 *   17    buy_price[5]                            buy_price[0]
 *   18    sell_price[5]                           sell_price[0]
 *   19    buy_vol[5]                              buy_vol[0]
 *   20    sell_vol[5]                             sell_vol[0]
 *   21    eps                                     eps
 *   22    float_shares                            float_shares
 *   23    total_shares                            total_shares
 *   24    ps_net_asset                            ps_net_asset
 *   25    rise/flat/fall/all counts               rise_count
 *   26    limit_state                             limit_state
 *   27    settle_price                            settle_price
 *   28    pre_settle_price                        pre_settle_price
 *   29    open_interest                           open_interest
 *   30    pre_open_interest                       pre_open_interest
 *   31    suspended                               suspended
 *   32    committee_diff                          committee_diff
 *   33    vol_rate (volume ratio x 100)           vol_rate
 *   34    rf_rate (change rate, a fraction)       rf_rate
 *   35    rf_value (change)                       rf_value
 *   36    d5_avg_vol                              d5_avg_vol
 *   37    swap (turnover rate, a fraction)        swap
 *   38    committee (order ratio, -1..1)          committee
 *   39    total_buy                               total_buy
 *   40    pe                                      pe
 *   41    amplitude (a fraction)                  amplitude
 *   42    m5_rf_rate (5-minute change rate)       m5_rf_rate
 *   43    total_sell                              total_sell
 *   44    close, ps_net_asset (sort only)         price / net asset
 *   45    margin                                  margin
 *   46    texts (industry, region, concept)       industry text
 *   49    close, float_shares (sort only)         float market value
 *   50    close, total_shares (sort only)         total market value
 *   58    speed (5-minute change rate)            speed
 *   350   d5_rf_rate (5-day change rate)          d5_rf_rate
 *   351   y_rf_rate (change since the year began) y_rf_rate
 *   1001  industry_block                          industry_block
 *   1002  region_block                            region_block
 *   1003  concept_block                           concept_block
 *   1015  block_id                                block_id
 *   1016  rating                                  rating
 */
#define QUOTE_FIELD_MAX_ID 1016

/* ---------------------------------------------------------------------- */
/* Records                                                                 */

/* Security key: the code zero-padded to 16 bytes, then the market. Arrays
 * of keys have a stride of 17 bytes. */
typedef struct QuoteCodeKey {
    char code[16];
    int8_t market;
} QuoteCodeKey;

/* Identity of a security (code table entry, head of the real-time record). */
typedef struct QuoteCodeInfo {
    char code[16];   /* 0: zero-padded */
    char name[64];   /* 16: UTF-8, zero-padded */
    char pinyin[7];  /* 80: initial letters, zero-padded (not terminated when 7 long) */
    int8_t market;   /* 87: 1 Shanghai, 2 Shenzhen */
    int8_t decimal;  /* 88: price decimals */
    int8_t type;     /* 89: QUOTE_SECURITY_* */
} QuoteCodeInfo;

/* The three texts of a security: its industry, region and (main) concept
 * block names, UTF-8, never null (empty text when there is none). */
typedef struct QuoteSecurityTexts {
    const char* industry;
    const char* region;
    const char* concept;
} QuoteSecurityTexts;

/* Real-time snapshot, 464 bytes. Rates are fractions (0.05 is 5 %). */
typedef struct QuoteRealTimeMarket {
    QuoteCodeInfo info;          /* 0 */
    int8_t rating;               /* 90: 0 none, 1 sell .. 5 buy (field 1016) */
    int8_t margin;               /* 91: 1 margin-eligible (field 45) */
    int8_t limit_state;          /* 92: 1 at the upper limit, -1 at the lower (field 26) */
    int8_t suspended;            /* 93: 1 not trading today (field 31) */
    int16_t reserved94;          /* 94 */
    int64_t timestamp;           /* 96: time of the snapshot */
    float pre_close;             /* 104 */
    float open;                  /* 108 */
    float high;                  /* 112 */
    float low;                   /* 116 */
    float close;                 /* 120: latest price */
    int32_t industry_block;      /* 124: industry block id (field 1001) */
    int64_t vol;                 /* 128: shares traded today */
    int64_t cur_vol;             /* 136: shares of the latest trade */
    double sum;                  /* 144: turnover in yuan */
    int64_t red_vol;             /* 152: outer volume */
    int64_t green_vol;           /* 160: inner volume */
    float vol_rate;              /* 168: volume ratio x 100 */
    float swap;                  /* 172: turnover rate */
    float amplitude;             /* 176: (high - low) / pre_close */
    float rf_value;              /* 180: close - pre_close */
    float rf_rate;               /* 184: rf_value / pre_close */
    float committee;             /* 188: (bid vol - ask vol) / (bid vol + ask vol), 5 levels */
    int64_t committee_diff;      /* 192: bid vol - ask vol, 5 levels */
    float avg_price;             /* 200: sum / vol */
    int32_t region_block;        /* 204: region block id (field 1002) */
    int64_t d5_avg_vol;          /* 208: average volume per minute over 5 days */
    float speed;                 /* 216: 5-minute change rate */
    float rise_limit;            /* 220 */
    float fall_limit;            /* 224 */
    float buy_price[5];          /* 228 */
    float sell_price[5];         /* 248 */
    int32_t concept_block;       /* 268: main concept block id (field 1003) */
    int64_t buy_vol[5];          /* 272 */
    int64_t sell_vol[5];         /* 312 */
    float pe;                    /* 352: price / earnings (0 when eps <= 0) */
    float d5_rf_rate;            /* 356: 5-day change rate (field 350) */
    double eps;                  /* 360: earnings per share */
    int64_t float_shares;        /* 368 */
    int64_t total_shares;        /* 376 */
    double ps_net_asset;         /* 384: net assets per share */
    int16_t rise_count;          /* 392: indices: constituents up */
    int16_t flat_count;          /* 394 */
    int16_t fall_count;          /* 396 */
    int16_t all_count;           /* 398 */
    int64_t block_id;            /* 400: block index securities: the block they stand for */
    float m5_rf_rate;            /* 408 */
    float settle_price;          /* 412: 0 for securities without settlement */
    float pre_settle_price;      /* 416 */
    float y_rf_rate;             /* 420: change since the year began (field 351) */
    int64_t open_interest;       /* 424 */
    int64_t pre_open_interest;   /* 432 */
    int64_t total_buy;           /* 440: shares bid over 5 levels */
    int64_t total_sell;          /* 448: shares offered over 5 levels */
    /* 456: the security's texts (field 46), null when not asked for. */
    const QuoteSecurityTexts* texts;
#if UINTPTR_MAX == 0xFFFFFFFFu
    uint32_t reserved460;
#endif
} QuoteRealTimeMarket;

/* One K-line bar, 56 bytes. */
typedef struct QuoteKPoint {
    int64_t time;      /* 0: end of the bar (daily and longer: 15:00 of its last trading day) */
    float high;        /* 8 */
    float open;        /* 12 */
    float low;         /* 16 */
    float close;       /* 20 */
    float turnover;    /* 24: turnover rate in percent */
    float pre_close;   /* 28: close of the bar before (adjusted like the bar) */
    uint64_t vol;      /* 32: shares */
    uint64_t sum;      /* 40: yuan */
    int32_t date;      /* 48: yyyymmdd of the bar's last trading day */
    float avg_price;   /* 52: sum / vol, unadjusted */
} QuoteKPoint;

/* K-line reply body. */
typedef struct QuoteKPoints {
    uint16_t period;        /* QUOTE_PERIOD_* */
    uint16_t adjust;        /* QUOTE_ADJUST_* of the bars */
    uint32_t count;
    QuoteKPoint* points;    /* oldest first */
    QuoteCodeInfo info;
} QuoteKPoints;

/* One minute of time-share data, 40 bytes. */
typedef struct QuoteMinPoint {
    uint32_t time;      /* 0: end of the minute (09:31 .. 11:30, 13:01 .. 15:00) */
    uint32_t minute;    /* 4: 0 .. 239, the minute of the session */
    float price;        /* 8: last price of the minute */
    float avg_price;    /* 12: day average price so far */
    uint64_t vol;       /* 16: shares traded in the minute */
    uint64_t sum;       /* 24: yuan traded in the minute */
    float high;         /* 32 */
    float low;          /* 36 */
} QuoteMinPoint;

/* Minute reply body. */
typedef struct QuoteMinPoints {
    float pre_close;         /* previous close of the day */
    float rise_limit;
    float fall_limit;
    int32_t date;            /* yyyymmdd of the day */
    uint32_t minutes;        /* minutes of the session elapsed (240 when closed) */
    uint32_t reserved;
    int16_t update;          /* 0: the points replace the series; 1: they update its end */
    int16_t reserved2;
    uint32_t count;
    QuoteMinPoint* points;   /* in time order */
    QuoteCodeInfo info;
} QuoteMinPoints;

/* One tick, 32 bytes. */
typedef struct QuoteDetailPoint {
    uint32_t time;        /* 0 */
    uint32_t second_seq;  /* 4: 0 for the first trade of its second, then 1, 2, .. */
    float price;          /* 8 */
    uint32_t number;      /* 12: the trade's number in the day, from 0 */
    int64_t vol;          /* 16: shares */
    int32_t trades;       /* 24: orders matched in this trade */
    char direction;       /* 28: 'B' buyer-initiated, 'S' seller-initiated, ' ' neither */
    char reserved[3];
} QuoteDetailPoint;

/* Tick reply body. A reply continues the list the subscription started:
 * first_no is the position in that list of the reply's first point (0 when
 * the reply starts a new list, for example on a new trading day). */
typedef struct QuoteDetailPoints {
    float pre_close;
    uint32_t count;
    QuoteDetailPoint* points;  /* in trade order */
    char code[16];
    uint32_t total;            /* trades of the day so far */
    int32_t date;              /* yyyymmdd */
    char name[64];
    int8_t decimal;
    int8_t market;
    int16_t reserved;
    uint32_t first_no;
} QuoteDetailPoints;

/* One dividend event, 72 bytes. Amounts are per share. */
typedef struct QuoteDividendPoint {
    int64_t time;          /* 0: ex-date, 09:30 China time */
    double bonus_shares;   /* 8: bonus and transfer shares */
    double rights_shares;  /* 16: rights-issue shares */
    double rights_price;   /* 24 */
    double cash;           /* 32: cash dividend before tax */
    int32_t date;          /* 40: ex-date yyyymmdd */
    int32_t record_date;   /* 44: yyyymmdd */
    double factor;         /* 48: close before the ex-date / ex-right reference price */
    double pre_close;      /* 56: close of the day before the ex-date */
    double ref_price;      /* 64: ex-right reference price */
} QuoteDividendPoint;

/* Dividend reply body (count 0 when the security has no events). */
typedef struct QuoteDividendPoints {
    uint32_t count;
    QuoteDividendPoint* points;  /* oldest first */
} QuoteDividendPoints;

/* One stock tip. */
typedef struct QuoteStockTip {
    QuoteCodeInfo info;    /* 0 */
    int8_t reserved90[6];
    int64_t time;          /* 96 */
    const char* tip;       /* 104: UTF-8, e.g. "大笔买入" */
    char value[21];        /* tip value text, UTF-8 */
    int8_t color;          /* 1 red, 2 green, 3 blue, 4 teal */
    int16_t kind;          /* QUOTE_TIP_* */
    uint32_t reserved;
} QuoteStockTip;

/* Stock tip kinds (texts and colours: README.md). */
#define QUOTE_TIP_LARGE_BUY 1
#define QUOTE_TIP_LARGE_SELL 2
#define QUOTE_TIP_RAPID_RISE 3
#define QUOTE_TIP_RAPID_FALL 4
#define QUOTE_TIP_LIMIT_UP 5
#define QUOTE_TIP_LIMIT_DOWN 6
#define QUOTE_TIP_LIMIT_UP_OPENED 7
#define QUOTE_TIP_LIMIT_DOWN_OPENED 8
#define QUOTE_TIP_NEW_HIGH 9
#define QUOTE_TIP_NEW_LOW 10
#define QUOTE_TIP_VOLUME_SURGE 11

/* Server description: three C strings. */
typedef struct QuoteServerDesc {
    const char* url;
    const char* name;
    const char* type;
} QuoteServerDesc;

/* Server-state reply body. state 1: connected; 0: disconnected. */
typedef struct QuoteServerState {
    const QuoteServerDesc* server;
    int32_t state;
} QuoteServerState;

/* Envelope of every reply. count: the records for types 2, 3 and 9; 1 for
 * the other types, whose body is a single record. */
typedef struct QuoteReply {
    uint16_t reserved;
    uint16_t type;          /* QUOTE_REPLY_* */
    void* ctx;              /* the context handle (quote_ctx_t*); null for types 1 and 2 */
    uint32_t count;
    void* body;
} QuoteReply;

/* Engine configuration of quote_engine_run.
 *
 * server->type selects the backend: "sim" (also when empty or null) is the
 * built-in simulated exchange; other types give QUOTE_E_CONFIG.
 * server->url of the simulated exchange is "sim://local" followed by
 * options, for example "sim://local?seed=1&clock=demo":
 *   seed=N        random seed (default 1); equal seeds give equal markets
 *   clock=MODE    real (default): China calendar time, idle outside sessions;
 *                 demo: a trading day always in progress;
 *                 manual: stands still until quote_sim_advance/quote_sim_jump
 *   start=T       manual and demo clocks: the starting time, seconds since
 *                 1970 or "YYYY-MM-DDTHH:MM[:SS]" China time
 *   speed=X       demo clock: simulated seconds per real second (default 1)
 *   stocks=N      number of A-shares (default 4700; at least 20) for small markets
 *   interval=MS   real and demo clocks: milliseconds between market updates (default 500)
 *   data=DIR      read "board.json", "stock_rzrq.json" and "stock_rating.json"
 *                 from DIR when the engine starts (missing files are skipped)
 * server->name is handed back in the server-state reply. */
typedef struct QuoteEngineConfig {
    int32_t reserved0;               /* 0 */
    const char* options;             /* reserved: an empty C string, or null */
    const QuoteServerDesc* server;   /* null: the simulated exchange with defaults */
    int32_t reserved1;               /* 0 */
} QuoteEngineConfig;

/* Reply callback: first is the config pointer given to quote_engine_run. */
typedef void (*quote_reply_callback)(void* first, QuoteReply* reply);

/* Subscription context handle (opaque). */
typedef struct quote_ctx_t quote_ctx_t;

/* ---------------------------------------------------------------------- */
/* Engine                                                                  */

/* Non-zero when this library serves callers built for the given version
 * (same major, at least the given minor). */
VADIZADA_API int __quote_version_check(int major, int minor, int patch);

/* Runs the engine on the calling thread until quote_engine_shutdown().
 * First replies: a server state (type 1, state 1) and the code table of the
 * whole universe (type 2). Answers QUOTE_OK after a shutdown,
 * QUOTE_E_ARGUMENT for a null callback, QUOTE_E_STATE when an engine
 * already runs, QUOTE_E_CONFIG for an unusable server description (no
 * callback runs then). */
VADIZADA_API int quote_engine_run(const QuoteEngineConfig* config, quote_reply_callback callback);

/* Makes quote_engine_run return; see "Thread safety" above. */
VADIZADA_API void quote_engine_shutdown(void);

/* Reference data, JSON texts whose formats libs/vadizada/README.md gives.
 * They add to or override the built-in data and stay in force for every
 * engine run of the process. Answer the number of entries applied, or
 * QUOTE_E_ARGUMENT for null, empty or malformed text (then nothing
 * changes). length < 0 means a zero-terminated text. */
VADIZADA_API int quote_block_load(const char* text, int length);
VADIZADA_API int quote_margin_load(const char* text, int length);
VADIZADA_API int quote_rating_load(const char* text, int length);

/* 1 when the security is margin-eligible, else 0 (also for null or unknown
 * codes). Built-in eligibility comes from the running (or last run)
 * engine's universe; loaded margin lists override it. */
VADIZADA_API int quote_margin_is(const char* code, int market);

/* The block that an index security stands for (market indices and block
 * indices), 0 for any other key or a null pointer. key: 17 bytes. */
VADIZADA_API int64_t quote_block_index_block_id1(const void* key);

/* ---------------------------------------------------------------------- */
/* Subscription contexts                                                   */

/* A new context (never null): type 0, period 30, no keys, page (0, 0),
 * no sort, option 0, every market field. */
VADIZADA_API quote_ctx_t* quote_ctx_create(void);
/* A context built from the JSON text of quote_ctx_dump; null for a null or
 * malformed text. Keys the text does not hold keep their defaults. */
VADIZADA_API quote_ctx_t* quote_ctx_parse(const char* text);
/* Cancels and frees the context. */
VADIZADA_API void quote_ctx_release(quote_ctx_t* ctx);

VADIZADA_API int quote_ctx_set_type(quote_ctx_t* ctx, int type);
VADIZADA_API int quote_ctx_set_peroid(quote_ctx_t* ctx, int period);
/* keys: count * 17 bytes (QuoteCodeKey). count 0 clears the keys. */
VADIZADA_API int quote_ctx_set_code(quote_ctx_t* ctx, const void* keys, int count);
VADIZADA_API int quote_ctx_set_block(quote_ctx_t* ctx, int64_t block, int reserved);
VADIZADA_API int quote_ctx_set_category(quote_ctx_t* ctx, int category);
/* first: boards: the position of the page's first row; K-lines: bars to skip
 * back from the newest; ticks: the tick number to start at; -1: the latest
 * data. count: rows, bars or ticks (0: all). */
VADIZADA_API int quote_ctx_set_page(quote_ctx_t* ctx, int first, int count);
/* field: a market field id; order: QUOTE_SORT_*. */
VADIZADA_API int quote_ctx_set_sort(quote_ctx_t* ctx, int field, int order);
VADIZADA_API int quote_ctx_set_option(quote_ctx_t* ctx, int option);
/* Minute data: the day that contains time (0: today). The other three
 * arguments are reserved (0). */
VADIZADA_API int quote_ctx_set_time(quote_ctx_t* ctx, int64_t time, int r1, int r2, int r3);
/* Unknown ids are dropped and make the call answer QUOTE_E_UNKNOWN; the
 * known ids still take effect (with none known, only the identity is
 * filled). count 0 asks for every field. */
VADIZADA_API int quote_ctx_set_market_field(quote_ctx_t* ctx, const uint16_t* ids, int count);
VADIZADA_API int quote_ctx_set_user_data(quote_ctx_t* ctx, intptr_t value);
/* 0 for an unknown handle. */
VADIZADA_API intptr_t quote_ctx_get_user_data(quote_ctx_t* ctx);

/* A first reply, then updates until cancel or release. */
VADIZADA_API int quote_ctx_subscribe(quote_ctx_t* ctx);
/* Applies the current settings: re-subscribes a subscription (also after a
 * cancel), repeats a one-shot request. K-lines re-send every bar delivered
 * so far (so a new adjustment reaches the whole chart). */
VADIZADA_API int quote_ctx_update(quote_ctx_t* ctx);
/* One reply, no updates. */
VADIZADA_API int quote_ctx_request(quote_ctx_t* ctx);
VADIZADA_API int quote_ctx_cancel(quote_ctx_t* ctx);
/* K-lines: up to count bars older than the oldest delivered, as one reply
 * (count 0 when there are none left). */
VADIZADA_API int quote_ctx_load_more(quote_ctx_t* ctx, int count);
/* Boards: the previous or next page, delivered as a reply. */
VADIZADA_API int quote_ctx_page_up(quote_ctx_t* ctx);
VADIZADA_API int quote_ctx_page_down(quote_ctx_t* ctx);
/* Position of the first row of the page last delivered (the page set when
 * none was delivered yet); QUOTE_E_HANDLE for an unknown handle. */
VADIZADA_API int quote_ctx_get_page_first_no(quote_ctx_t* ctx);
/* JSON text with every setting (see README.md); null for an unknown handle. */
VADIZADA_API const char* quote_ctx_dump(quote_ctx_t* ctx);

/* ---------------------------------------------------------------------- */
/* Simulated exchange control (tests and demonstrations)                   */

/* Manual clock: advance by seconds (> 0), or jump to a time (not earlier
 * than the clock). The market trades through the skipped time; replies follow
 * on the engine thread. QUOTE_E_STATE without a running simulated engine
 * with clock=manual. */
VADIZADA_API int quote_sim_advance(int64_t seconds);
VADIZADA_API int quote_sim_jump(int64_t time);
/* The simulated clock, 0 when no engine runs. */
VADIZADA_API int64_t quote_sim_now(void);
/* Forces a trade of volume shares at price on the security (key: 17 bytes),
 * side 'B' or 'S', at the current time. The price is kept inside the price
 * limits. QUOTE_E_STATE when no simulated engine runs, QUOTE_E_ARGUMENT for
 * an unknown key or bad values. */
VADIZADA_API int quote_sim_trade(const void* key, float price, int64_t volume, char side);

#ifdef __cplusplus
}
#endif

/* ---------------------------------------------------------------------- */
/* Layout checks                                                           */

#ifdef __cplusplus
#define VADIZADA_STATIC_ASSERT(cond, msg) static_assert(cond, msg)
#else
#define VADIZADA_STATIC_ASSERT(cond, msg) _Static_assert(cond, msg)
#endif

VADIZADA_STATIC_ASSERT(sizeof(QuoteCodeKey) == 17, "QuoteCodeKey is 17 bytes");
VADIZADA_STATIC_ASSERT(sizeof(QuoteCodeInfo) == 90, "QuoteCodeInfo is 90 bytes");
VADIZADA_STATIC_ASSERT(offsetof(QuoteCodeInfo, name) == 16, "QuoteCodeInfo.name");
VADIZADA_STATIC_ASSERT(offsetof(QuoteCodeInfo, pinyin) == 80, "QuoteCodeInfo.pinyin");
VADIZADA_STATIC_ASSERT(offsetof(QuoteCodeInfo, market) == 87, "QuoteCodeInfo.market");
VADIZADA_STATIC_ASSERT(offsetof(QuoteCodeInfo, decimal) == 88, "QuoteCodeInfo.decimal");
VADIZADA_STATIC_ASSERT(offsetof(QuoteCodeInfo, type) == 89, "QuoteCodeInfo.type");

VADIZADA_STATIC_ASSERT(sizeof(QuoteRealTimeMarket) == 464, "QuoteRealTimeMarket is 464 bytes");
VADIZADA_STATIC_ASSERT(offsetof(QuoteRealTimeMarket, timestamp) == 96, "timestamp");
VADIZADA_STATIC_ASSERT(offsetof(QuoteRealTimeMarket, pre_close) == 104, "pre_close");
VADIZADA_STATIC_ASSERT(offsetof(QuoteRealTimeMarket, close) == 120, "close");
VADIZADA_STATIC_ASSERT(offsetof(QuoteRealTimeMarket, vol) == 128, "vol");
VADIZADA_STATIC_ASSERT(offsetof(QuoteRealTimeMarket, cur_vol) == 136, "cur_vol");
VADIZADA_STATIC_ASSERT(offsetof(QuoteRealTimeMarket, sum) == 144, "sum");
VADIZADA_STATIC_ASSERT(offsetof(QuoteRealTimeMarket, red_vol) == 152, "red_vol");
VADIZADA_STATIC_ASSERT(offsetof(QuoteRealTimeMarket, green_vol) == 160, "green_vol");
VADIZADA_STATIC_ASSERT(offsetof(QuoteRealTimeMarket, vol_rate) == 168, "vol_rate");
VADIZADA_STATIC_ASSERT(offsetof(QuoteRealTimeMarket, swap) == 172, "swap");
VADIZADA_STATIC_ASSERT(offsetof(QuoteRealTimeMarket, amplitude) == 176, "amplitude");
VADIZADA_STATIC_ASSERT(offsetof(QuoteRealTimeMarket, rf_value) == 180, "rf_value");
VADIZADA_STATIC_ASSERT(offsetof(QuoteRealTimeMarket, rf_rate) == 184, "rf_rate");
VADIZADA_STATIC_ASSERT(offsetof(QuoteRealTimeMarket, committee) == 188, "committee");
VADIZADA_STATIC_ASSERT(offsetof(QuoteRealTimeMarket, committee_diff) == 192, "committee_diff");
VADIZADA_STATIC_ASSERT(offsetof(QuoteRealTimeMarket, avg_price) == 200, "avg_price");
VADIZADA_STATIC_ASSERT(offsetof(QuoteRealTimeMarket, d5_avg_vol) == 208, "d5_avg_vol");
VADIZADA_STATIC_ASSERT(offsetof(QuoteRealTimeMarket, speed) == 216, "speed");
VADIZADA_STATIC_ASSERT(offsetof(QuoteRealTimeMarket, rise_limit) == 220, "rise_limit");
VADIZADA_STATIC_ASSERT(offsetof(QuoteRealTimeMarket, fall_limit) == 224, "fall_limit");
VADIZADA_STATIC_ASSERT(offsetof(QuoteRealTimeMarket, buy_price) == 228, "buy_price");
VADIZADA_STATIC_ASSERT(offsetof(QuoteRealTimeMarket, sell_price) == 248, "sell_price");
VADIZADA_STATIC_ASSERT(offsetof(QuoteRealTimeMarket, buy_vol) == 272, "buy_vol");
VADIZADA_STATIC_ASSERT(offsetof(QuoteRealTimeMarket, sell_vol) == 312, "sell_vol");
VADIZADA_STATIC_ASSERT(offsetof(QuoteRealTimeMarket, pe) == 352, "pe");
VADIZADA_STATIC_ASSERT(offsetof(QuoteRealTimeMarket, eps) == 360, "eps");
VADIZADA_STATIC_ASSERT(offsetof(QuoteRealTimeMarket, float_shares) == 368, "float_shares");
VADIZADA_STATIC_ASSERT(offsetof(QuoteRealTimeMarket, total_shares) == 376, "total_shares");
VADIZADA_STATIC_ASSERT(offsetof(QuoteRealTimeMarket, ps_net_asset) == 384, "ps_net_asset");
VADIZADA_STATIC_ASSERT(offsetof(QuoteRealTimeMarket, rise_count) == 392, "rise_count");
VADIZADA_STATIC_ASSERT(offsetof(QuoteRealTimeMarket, flat_count) == 394, "flat_count");
VADIZADA_STATIC_ASSERT(offsetof(QuoteRealTimeMarket, fall_count) == 396, "fall_count");
VADIZADA_STATIC_ASSERT(offsetof(QuoteRealTimeMarket, all_count) == 398, "all_count");
VADIZADA_STATIC_ASSERT(offsetof(QuoteRealTimeMarket, block_id) == 400, "block_id");
VADIZADA_STATIC_ASSERT(offsetof(QuoteRealTimeMarket, m5_rf_rate) == 408, "m5_rf_rate");
VADIZADA_STATIC_ASSERT(offsetof(QuoteRealTimeMarket, settle_price) == 412, "settle_price");
VADIZADA_STATIC_ASSERT(offsetof(QuoteRealTimeMarket, pre_settle_price) == 416, "pre_settle_price");
VADIZADA_STATIC_ASSERT(offsetof(QuoteRealTimeMarket, open_interest) == 424, "open_interest");
VADIZADA_STATIC_ASSERT(offsetof(QuoteRealTimeMarket, pre_open_interest) == 432, "pre_open_interest");
VADIZADA_STATIC_ASSERT(offsetof(QuoteRealTimeMarket, total_buy) == 440, "total_buy");
VADIZADA_STATIC_ASSERT(offsetof(QuoteRealTimeMarket, total_sell) == 448, "total_sell");
VADIZADA_STATIC_ASSERT(offsetof(QuoteRealTimeMarket, texts) == 456, "texts");

VADIZADA_STATIC_ASSERT(sizeof(QuoteKPoint) == 56, "QuoteKPoint is 56 bytes");
VADIZADA_STATIC_ASSERT(offsetof(QuoteKPoint, high) == 8, "QuoteKPoint.high");
VADIZADA_STATIC_ASSERT(offsetof(QuoteKPoint, open) == 12, "QuoteKPoint.open");
VADIZADA_STATIC_ASSERT(offsetof(QuoteKPoint, low) == 16, "QuoteKPoint.low");
VADIZADA_STATIC_ASSERT(offsetof(QuoteKPoint, close) == 20, "QuoteKPoint.close");
VADIZADA_STATIC_ASSERT(offsetof(QuoteKPoint, turnover) == 24, "QuoteKPoint.turnover");
VADIZADA_STATIC_ASSERT(offsetof(QuoteKPoint, vol) == 32, "QuoteKPoint.vol");
VADIZADA_STATIC_ASSERT(offsetof(QuoteKPoint, sum) == 40, "QuoteKPoint.sum");

VADIZADA_STATIC_ASSERT(sizeof(QuoteMinPoint) == 40, "QuoteMinPoint is 40 bytes");
VADIZADA_STATIC_ASSERT(offsetof(QuoteMinPoint, price) == 8, "QuoteMinPoint.price");
VADIZADA_STATIC_ASSERT(offsetof(QuoteMinPoint, avg_price) == 12, "QuoteMinPoint.avg_price");
VADIZADA_STATIC_ASSERT(offsetof(QuoteMinPoint, vol) == 16, "QuoteMinPoint.vol");
VADIZADA_STATIC_ASSERT(offsetof(QuoteMinPoint, sum) == 24, "QuoteMinPoint.sum");

VADIZADA_STATIC_ASSERT(sizeof(QuoteDetailPoint) == 32, "QuoteDetailPoint is 32 bytes");
VADIZADA_STATIC_ASSERT(offsetof(QuoteDetailPoint, second_seq) == 4, "QuoteDetailPoint.second_seq");
VADIZADA_STATIC_ASSERT(offsetof(QuoteDetailPoint, price) == 8, "QuoteDetailPoint.price");
VADIZADA_STATIC_ASSERT(offsetof(QuoteDetailPoint, vol) == 16, "QuoteDetailPoint.vol");
VADIZADA_STATIC_ASSERT(offsetof(QuoteDetailPoint, trades) == 24, "QuoteDetailPoint.trades");
VADIZADA_STATIC_ASSERT(offsetof(QuoteDetailPoint, direction) == 28, "QuoteDetailPoint.direction");

VADIZADA_STATIC_ASSERT(sizeof(QuoteDividendPoint) == 72, "QuoteDividendPoint is 72 bytes");
VADIZADA_STATIC_ASSERT(offsetof(QuoteDividendPoint, bonus_shares) == 8, "bonus_shares");
VADIZADA_STATIC_ASSERT(offsetof(QuoteDividendPoint, rights_shares) == 16, "rights_shares");
VADIZADA_STATIC_ASSERT(offsetof(QuoteDividendPoint, rights_price) == 24, "rights_price");
VADIZADA_STATIC_ASSERT(offsetof(QuoteDividendPoint, cash) == 32, "cash");

/* Records with pointers: the 32-bit layouts of the interface. */
#if UINTPTR_MAX == 0xFFFFFFFFu
VADIZADA_STATIC_ASSERT(sizeof(QuoteReply) == 16, "QuoteReply is 16 bytes");
VADIZADA_STATIC_ASSERT(offsetof(QuoteReply, type) == 2, "QuoteReply.type");
VADIZADA_STATIC_ASSERT(offsetof(QuoteReply, ctx) == 4, "QuoteReply.ctx");
VADIZADA_STATIC_ASSERT(offsetof(QuoteReply, count) == 8, "QuoteReply.count");
VADIZADA_STATIC_ASSERT(offsetof(QuoteReply, body) == 12, "QuoteReply.body");
VADIZADA_STATIC_ASSERT(sizeof(QuoteEngineConfig) == 16, "QuoteEngineConfig is 4 words");
VADIZADA_STATIC_ASSERT(offsetof(QuoteServerState, state) == 4, "QuoteServerState.state");
VADIZADA_STATIC_ASSERT(offsetof(QuoteKPoints, count) == 4, "QuoteKPoints.count");
VADIZADA_STATIC_ASSERT(offsetof(QuoteKPoints, points) == 8, "QuoteKPoints.points");
VADIZADA_STATIC_ASSERT(offsetof(QuoteKPoints, info) == 12, "QuoteKPoints.info");
VADIZADA_STATIC_ASSERT(offsetof(QuoteMinPoints, update) == 24, "QuoteMinPoints.update");
VADIZADA_STATIC_ASSERT(offsetof(QuoteMinPoints, count) == 28, "QuoteMinPoints.count");
VADIZADA_STATIC_ASSERT(offsetof(QuoteMinPoints, points) == 32, "QuoteMinPoints.points");
VADIZADA_STATIC_ASSERT(offsetof(QuoteMinPoints, info) == 36, "QuoteMinPoints.info");
VADIZADA_STATIC_ASSERT(sizeof(QuoteDetailPoints) == 108, "QuoteDetailPoints header is 108 bytes");
VADIZADA_STATIC_ASSERT(offsetof(QuoteDetailPoints, points) == 8, "QuoteDetailPoints.points");
VADIZADA_STATIC_ASSERT(offsetof(QuoteDetailPoints, decimal) == 100, "QuoteDetailPoints.decimal");
VADIZADA_STATIC_ASSERT(offsetof(QuoteDetailPoints, first_no) == 104, "QuoteDetailPoints.first_no");
VADIZADA_STATIC_ASSERT(offsetof(QuoteDividendPoints, points) == 4, "QuoteDividendPoints.points");
VADIZADA_STATIC_ASSERT(sizeof(QuoteStockTip) == 136, "QuoteStockTip is 136 bytes");
VADIZADA_STATIC_ASSERT(offsetof(QuoteStockTip, time) == 96, "QuoteStockTip.time");
VADIZADA_STATIC_ASSERT(offsetof(QuoteStockTip, tip) == 104, "QuoteStockTip.tip");
VADIZADA_STATIC_ASSERT(offsetof(QuoteStockTip, value) == 108, "QuoteStockTip.value");
VADIZADA_STATIC_ASSERT(offsetof(QuoteStockTip, color) == 129, "QuoteStockTip.color");
#else
VADIZADA_STATIC_ASSERT(offsetof(QuoteStockTip, time) == 96, "QuoteStockTip.time");
VADIZADA_STATIC_ASSERT(offsetof(QuoteStockTip, tip) == 104, "QuoteStockTip.tip");
VADIZADA_STATIC_ASSERT(offsetof(QuoteKPoints, info) == 16, "QuoteKPoints.info");
#endif

#endif /* VADIZADA_H */
