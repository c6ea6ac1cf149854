/*
 * Builds one simulated market from a seed and an A-share count. It adds fixed market blocks plus
 * industry, region and concept blocks, then market indices, a fixed table of named A-shares and
 * generated A-shares spread over each board's code intervals. B-shares and convertible bonds
 * borrow A-share names, and ETFs, treasuries and one index security per non-market block follow.
 * Last come the market blocks' members and the market indices' constituent sets. build() runs the
 * steps in a fixed order because later steps read what earlier ones added into u_. Every random
 * value comes from hashOf() of seed_ and a per-item salt, so the same inputs give the same
 * universe.
 */
#include "UniverseBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "ChinaTime.h"
#include "NameGenerator.h"
#include "Random.h"

namespace vadizada {
namespace {

// The array order fixes industry numbers. kIndustryWeight, kRelated and kWellKnown's industry
// field all index it. Block ids are QUOTE_CATEGORY_INDUSTRY * 1000 + index + 1, so index 4 gets an
// id ending in 005.
const char* const kIndustries[30] = {
    "银行", "非银金融", "食品饮料", "医药生物", "电子", "计算机", "通信", "传媒", "电力设备", "汽车",
    "机械设备", "国防军工", "基础化工", "钢铁", "有色金属", "煤炭", "石油石化", "建筑材料", "建筑装饰", "房地产",
    "公用事业", "交通运输", "家用电器", "纺织服饰", "轻工制造", "商贸零售", "社会服务", "农林牧渔", "美容护理", "环保",
};

// Share of generated A-shares per industry (relative weights).
const int kIndustryWeight[30] = {2, 4, 6, 10, 12, 10, 4, 5, 9, 7, 12, 3, 11, 2, 5, 2, 2, 3, 6, 4,
                                 5, 5, 3, 3, 5, 4, 3, 4, 2, 4};

// The order fixes region numbers; kRegionWeight follows the same order and addWellKnown matches
// entries by name.
const char* const kRegions[31] = {
    "北京", "上海", "天津", "重庆", "广东", "浙江", "江苏", "山东", "福建", "四川", "湖北",
    "湖南", "河南", "河北", "安徽", "江西", "陕西", "山西", "辽宁", "吉林", "黑龙江", "云南",
    "贵州", "广西", "海南", "甘肃", "青海", "宁夏", "新疆", "西藏", "内蒙古",
};
// The weights total 113, which pickRegion uses as the modulus.
const int kRegionWeight[31] = {9, 8, 2, 2, 16, 14, 14, 6, 4, 4, 3, 3, 3, 2, 4, 2, 2, 1, 2, 1, 1, 1,
                               1, 1, 1, 1, 1, 1, 1, 1, 1};

// Sixty entries: kRelated and assignConcepts use indices 0..59, and concept block ids are category
// * 1000 + index + 1.
const char* const kConcepts[60] = {
    "人工智能", "芯片", "新能源汽车", "锂电池", "光伏", "储能", "5G", "云计算", "大数据", "区块链",
    "物联网", "机器人", "军工信息化", "创新药", "医疗器械", "中药", "白酒", "预制菜", "国企改革", "一带一路",
    "数字货币", "虚拟现实", "元宇宙", "氢能源", "风电", "核电", "特高压", "充电桩", "无人驾驶", "工业互联网",
    "信创", "网络安全", "消费电子", "半导体设备", "第三代半导体", "稀土永磁", "碳中和", "乡村振兴", "养老", "在线教育",
    "游戏", "短视频", "跨境电商", "冷链物流", "卫星导航", "低空经济", "算力", "数据要素", "高股息", "央企改革",
    "专精特新", "合成生物", "基因测序", "仿制药", "疫苗", "猪肉", "种业", "黄金", "航运", "大飞机",
};

// Concepts that fit each industry (indices into kConcepts).
const int kRelated[30][3] = {
    {48, 20, 49}, {20, 9, 48}, {16, 17, 37}, {13, 14, 15}, {1, 32, 33}, {0, 7, 30},  {6, 10, 46},
    {40, 41, 22}, {4, 5, 26},  {2, 28, 27}, {11, 29, 50}, {12, 44, 59}, {51, 36, 35}, {49, 36, 48},
    {35, 57, 3},  {48, 36, 49}, {49, 23, 48}, {36, 19, 49}, {19, 49, 18}, {18, 37, 48}, {25, 24, 48},
    {58, 43, 19}, {32, 10, 0},  {42, 37, 18}, {42, 37, 50}, {42, 43, 38}, {39, 38, 40}, {55, 56, 37},
    {42, 51, 38}, {36, 23, 37},
};

// totalShares is in units of 100 million; addWellKnown multiplies it by 1e8 before use.
struct WellKnown {
    const char* code;
    int market;
    const char* name;
    const char* pinyin;
    int industry;
    const char* region;
    Board board;
    double price;
    double totalShares;  // 100 million shares
    double eps;
};

// Market 1 holds the codes starting with 6 and market 2 the others. industry indexes kIndustries,
// and region has to match a kRegions entry or region 0 is used.
const WellKnown kWellKnown[] = {
    {"600000", 1, "浦发银行", "PFYH", 0, "上海", Board::ShMain, 7.52, 293.5, 1.23},
    {"600036", 1, "招商银行", "ZSYH", 0, "广东", Board::ShMain, 33.60, 252.2, 5.66},
    {"601398", 1, "工商银行", "GSYH", 0, "北京", Board::ShMain, 5.81, 3564.1, 1.03},
    {"601988", 1, "中国银行", "ZGYH", 0, "北京", Board::ShMain, 4.52, 2943.9, 0.77},
    {"601166", 1, "兴业银行", "XYYH", 0, "福建", Board::ShMain, 17.05, 207.7, 3.75},
    {"600519", 1, "贵州茅台", "GZMT", 2, "贵州", Board::ShMain, 1618.00, 12.56, 59.49},
    {"601318", 1, "中国平安", "ZGPA", 1, "广东", Board::ShMain, 45.20, 182.1, 4.70},
    {"600030", 1, "中信证券", "ZXZQ", 1, "广东", Board::ShMain, 21.30, 148.2, 1.38},
    {"600276", 1, "恒瑞医药", "HRYY", 3, "江苏", Board::ShMain, 45.10, 63.8, 0.68},
    {"601012", 1, "隆基绿能", "LJLN", 8, "陕西", Board::ShMain, 21.80, 75.8, 1.42},
    {"600900", 1, "长江电力", "CJDL", 20, "湖北", Board::ShMain, 27.40, 244.7, 1.11},
    {"601857", 1, "中国石油", "ZGSY", 16, "北京", Board::ShMain, 8.05, 1830.2, 0.88},
    {"600028", 1, "中国石化", "ZGSH", 16, "北京", Board::ShMain, 6.12, 1194.0, 0.50},
    {"600887", 1, "伊利股份", "YLGF", 2, "内蒙古", Board::ShMain, 28.30, 63.6, 1.64},
    {"600309", 1, "万华化学", "WHHX", 12, "山东", Board::ShMain, 85.60, 31.4, 5.37},
    {"601888", 1, "中国中免", "ZGZM", 25, "北京", Board::ShMain, 75.20, 20.7, 3.29},
    {"603259", 1, "药明康德", "YMKD", 3, "江苏", Board::ShMain, 50.40, 29.5, 3.27},
    {"600050", 1, "中国联通", "ZGLT", 6, "北京", Board::ShMain, 4.83, 318.0, 0.20},
    {"601088", 1, "中国神华", "ZGSH", 15, "北京", Board::ShMain, 38.20, 198.7, 3.00},
    {"600585", 1, "海螺水泥", "HLSN", 17, "安徽", Board::ShMain, 23.90, 53.0, 1.97},
    {"688981", 1, "中芯国际", "ZXGJ", 4, "上海", Board::Star, 50.10, 79.5, 0.61},
    {"688111", 1, "金山办公", "JSBG", 5, "北京", Board::Star, 280.50, 4.6, 2.85},
    {"688599", 1, "天合光能", "THGN", 8, "江苏", Board::Star, 20.30, 21.7, 2.54},
    {"000001", 2, "平安银行", "PAYH", 0, "广东", Board::SzMain, 11.02, 194.1, 2.25},
    {"000002", 2, "万科A", "WKA", 19, "广东", Board::SzMain, 8.12, 119.3, 0.21},
    {"000858", 2, "五粮液", "WLY", 2, "四川", Board::SzMain, 140.20, 38.8, 7.78},
    {"000333", 2, "美的集团", "MDJT", 22, "广东", Board::SzMain, 65.30, 70.0, 4.93},
    {"000651", 2, "格力电器", "GLDQ", 22, "广东", Board::SzMain, 40.10, 56.3, 4.60},
    {"000725", 2, "京东方A", "JDFA", 4, "北京", Board::SzMain, 4.21, 376.5, 0.07},
    {"000568", 2, "泸州老窖", "LZLJ", 2, "四川", Board::SzMain, 150.30, 14.7, 8.99},
    {"002594", 2, "比亚迪", "BYD", 9, "广东", Board::Sme, 260.50, 29.1, 10.32},
    {"002415", 2, "海康威视", "HKWS", 5, "浙江", Board::Sme, 30.20, 93.3, 1.52},
    {"002475", 2, "立讯精密", "LXJM", 4, "广东", Board::Sme, 35.40, 71.8, 1.52},
    {"002304", 2, "洋河股份", "YHGF", 2, "江苏", Board::Sme, 90.20, 15.1, 6.63},
    {"300750", 2, "宁德时代", "NDSD", 8, "福建", Board::ChiNext, 200.10, 44.0, 10.21},
    {"300059", 2, "东方财富", "DFCF", 1, "上海", Board::ChiNext, 16.20, 158.6, 0.52},
    {"300015", 2, "爱尔眼科", "AEYK", 3, "湖南", Board::ChiNext, 14.10, 93.2, 0.36},
    {"300124", 2, "汇川技术", "HCJS", 10, "广东", Board::ChiNext, 60.30, 26.8, 1.75},
    {"300760", 2, "迈瑞医疗", "MRYL", 3, "广东", Board::ChiNext, 280.40, 12.1, 9.52},
};

// ranges holds up to four inclusive code intervals, and an interval whose upper bound is 0 is
// unused. listFrom, as yyyymmdd, is the earliest listing day drawn for generated stocks on the
// board.
struct BoardPlan {
    Board board;
    int market;
    double share;  // of the A-shares
    int ranges[4][2];
    int listFrom;  // yyyymmdd: the board's opening
};

// The shares add up to 4700/4700, so the board targets together come to about aShares_: a request
// for 4700 gives 1600 Shanghai main-board stocks.
const BoardPlan kAPlans[] = {
    {Board::ShMain, 1, 1600.0 / 4700, {{600001, 601999}, {603000, 603999}, {605000, 605599}, {0, 0}}, 19901219},
    {Board::SzMain, 2, 450.0 / 4700, {{1, 999}, {1200, 1399}, {0, 0}, {0, 0}}, 19910403},
    {Board::Sme, 2, 950.0 / 4700, {{2001, 2999}, {3001, 3099}, {0, 0}, {0, 0}}, 20040625},
    {Board::ChiNext, 2, 1200.0 / 4700, {{300001, 301699}, {0, 0}, {0, 0}, {0, 0}}, 20091030},
    {Board::Star, 1, 500.0 / 4700, {{688001, 688799}, {689001, 689099}, {0, 0}, {0, 0}}, 20190722},
};

void setText(char* dst, size_t cap, const std::string& s) {
    // Zero-fills the whole field, then copies at most cap bytes, so a longer text is cut at cap.
    std::memset(dst, 0, cap);
    std::memcpy(dst, s.data(), std::min(cap, s.size()));
}

void setCode(Security& s, const char* code, int market) {
    setText(s.info.code, sizeof(s.info.code), code);
    s.info.market = static_cast<int8_t>(market);
}

std::string sixDigits(int n) {
    char buf[16];
    // Zero-padded: 1 becomes 000001.
    std::snprintf(buf, sizeof buf, "%06d", n);
    return buf;
}

// The nearest multiple of step: 7.526 with step 0.01 gives 7.53.
double roundTo(double v, double step) { return std::round(v / step) * step; }

}  // namespace

const char* UniverseBuilder::industryName(int industry) {
    return industry >= 0 && industry < kIndustryCount ? kIndustries[industry] : "";
}

UniverseBuilder::UniverseBuilder(uint64_t seed, int aShares)
    : seed_(seed), aShares_(std::max(kMinAShares, aShares)) {}

Universe UniverseBuilder::build() {
    // The order matters. Blocks must exist before stocks refer to their ids and before block
    // indices are made. Generated A-shares count the fixed ones already on their board, and
    // B-shares and bonds copy from A-shares already present. fillMarketBlocks needs every
    // security, and rebuildMemberships then sorts the members and sets the texts.
    addBlocks();
    addMarketIndices();
    addWellKnown();
    addGeneratedAShares();
    addBShares();
    addFunds();
    addBonds();
    addBlockIndices();
    fillMarketBlocks();
    u_.rebuildMemberships();
    // u_ is moved out, not copied.
    return std::move(u_);
}

void UniverseBuilder::addBlocks() {
    struct MarketBlock {
        int64_t id;
        const char* name;
    };
    const MarketBlock market[] = {
        {QUOTE_BLOCK_ALL_A, "沪深A股"},   {QUOTE_BLOCK_SH_A, "上证A股"},    {QUOTE_BLOCK_SZ_A, "深证A股"},
        {QUOTE_BLOCK_SME, "中小板"},      {QUOTE_BLOCK_CHINEXT, "创业板"},  {QUOTE_BLOCK_ALL_B, "沪深B股"},
        {QUOTE_BLOCK_SH_B, "上证B股"},    {QUOTE_BLOCK_SZ_B, "深证B股"},    {QUOTE_BLOCK_INDEX, "指数"},
        {QUOTE_BLOCK_FUND, "基金"},       {QUOTE_BLOCK_STAR, "科创板"},     {QUOTE_BLOCK_ALL, "全部"},
        {QUOTE_BLOCK_SH_BOND, "上证债券"}, {QUOTE_BLOCK_SZ_BOND, "深证债券"},
    };
    // Market blocks use fixed ids; the -1 that addBlock returns for a duplicate id is ignored.
    for (const auto& m : market) {
        Block b;
        b.id = m.id;
        b.category = QUOTE_CATEGORY_MARKET;
        b.name = u_.intern(m.name);
        u_.addBlock(b);
    }
    for (int i = 0; i < kIndustryCount; ++i) {
        Block b;
        // The id ends in index + 1, which addBlockIndices gets back with id % 1000.
        b.id = QUOTE_CATEGORY_INDUSTRY * 1000 + i + 1;
        b.category = QUOTE_CATEGORY_INDUSTRY;
        b.name = u_.intern(kIndustries[i]);
        u_.addBlock(b);
    }
    for (int i = 0; i < 31; ++i) {
        Block b;
        b.id = QUOTE_CATEGORY_REGION * 1000 + i + 1;
        b.category = QUOTE_CATEGORY_REGION;
        b.name = u_.intern(std::string(kRegions[i]) + "板块");
        u_.addBlock(b);
    }
    for (int i = 0; i < 60; ++i) {
        Block b;
        b.id = QUOTE_CATEGORY_CONCEPT * 1000 + i + 1;
        b.category = QUOTE_CATEGORY_CONCEPT;
        b.name = u_.intern(kConcepts[i]);
        u_.addBlock(b);
    }
}

int UniverseBuilder::pickRegion(uint64_t h) const {
    int total = 0;
    for (int w : kRegionWeight) total += w;
    // A weighted pick: with h % 113 = 20, the weights 9, 8 and 2 are subtracted in turn and index
    // 3 is chosen.
    int r = static_cast<int>(h % static_cast<uint64_t>(total));
    for (int i = 0; i < 31; ++i) {
        if (r < kRegionWeight[i]) return i;
        r -= kRegionWeight[i];
    }
    return 0;
}

void UniverseBuilder::assignConcepts(Security& s, uint64_t salt) {
    const uint64_t h = hashOf(seed_, salt, 0x434F4E43);
    // Aims for 1 to 3 concepts within at most six draws. Duplicates are skipped, so fewer can
    // result, and slots past chosen are left as they were.
    const int n = 1 + static_cast<int>(h % 3);
    int chosen = 0;
    // A negative industry uses row 0 of kRelated.
    const int ind = std::max(0, s.industry);
    for (int k = 0; k < 6 && chosen < n; ++k) {
        const uint64_t hk = hashOf(h, static_cast<uint64_t>(k));
        // The first two draws always come from the industry's three related concepts. Later draws
        // do so only when hk is odd, and otherwise pick any of the 60.
        const int concept = (k < 2 || (hk & 1)) ? kRelated[ind][hk % 3] : static_cast<int>(hk % 60);
        const int32_t id = QUOTE_CATEGORY_CONCEPT * 1000 + concept + 1;
        bool dup = false;
        for (int j = 0; j < chosen; ++j) dup = dup || s.conceptBlocks[j] == id;
        if (!dup) s.conceptBlocks[chosen++] = id;
    }
}

int UniverseBuilder::addStock(const char* code, int market, const std::string& name, const std::string& pinyin,
                              int industry, int region, int boardValue, double price, double totalShares, double eps,
                              uint64_t salt) {
    Security s;
    const Board board = static_cast<Board>(boardValue);
    setCode(s, code, market);
    setText(s.info.name, sizeof(s.info.name), name);
    setText(s.info.pinyin, sizeof(s.info.pinyin), pinyin);
    s.info.decimal = 2;
    s.info.type = QUOTE_SECURITY_STOCK;
    s.board = board;
    // The per-security seed comes from the salt. Every draw below comes from the one stream r, so
    // reordering or adding a draw changes all later values.
    s.seed = hashOf(seed_, salt, 0x53454355);
    Stream r(s.seed);
    s.industry = industry;
    s.industryBlock = QUOTE_CATEGORY_INDUSTRY * 1000 + industry + 1;
    s.regionBlock = QUOTE_CATEGORY_REGION * 1000 + region + 1;
    assignConcepts(s, salt);
    // ST status comes only from a name prefix.
    s.st = name.rfind("ST", 0) == 0 || name.rfind("*ST", 0) == 0;
    s.totalShares = static_cast<int64_t>(totalShares);
    // 35-100% of total shares, rounded to a multiple of 100. Main-board stocks replace this with
    // 70-100%, unrounded.
    s.floatShares = static_cast<int64_t>(std::round(totalShares * (0.35 + 0.65 * r.unit()) / 100.0) * 100.0);
    if (board == Board::ShMain || board == Board::SzMain) s.floatShares = static_cast<int64_t>(totalShares * (0.7 + 0.3 * r.unit()));
    s.eps = eps;
    // With positive eps, net asset is 4 to 12 times eps; otherwise it is 1 to 7. It never falls
    // below 0.5 and keeps four decimals.
    s.netAsset = std::max(0.5, roundTo((eps > 0 ? eps * (4.0 + 8.0 * r.unit()) : 1.0 + 6.0 * r.unit()), 0.0001));
    s.anchorPrice = roundTo(price, 0.01);
    const bool growth = board == Board::ChiNext || board == Board::Star;
    // The base daily volatility is 2.4% on growth boards and 1.7% elsewhere, scaled by 0.7 to 1.4.
    s.volatility = (growth ? 0.024 : 0.017) * (0.7 + 0.7 * r.unit());
    s.beta = 0.6 + 0.8 * r.unit();
    s.turnover = (growth ? 0.025 : 0.012) * std::exp(0.6 * r.normal());
    s.turnover = std::clamp(s.turnover, 0.001, 0.12);
    // For example, turnover 0.02 and a draw of 0.5 give 4 + 30 * 1 * 1.0 = 34, inside the 2-60
    // clamp.
    s.activity = std::clamp(4.0 + 30.0 * s.turnover / 0.02 * (0.5 + r.unit()), 2.0, 60.0);
    s.tick = 0.01;
    // The daily limit is 5% for ST names, 20% on growth boards and 10% otherwise.
    s.limitRate = s.st ? 0.05 : (growth ? 0.2 : 0.1);
    // A rating of 0 with 40% chance; otherwise r.range(1, 5).
    s.rating = static_cast<int8_t>(r.unit() < 0.4 ? 0 : r.range(1, 5));
    // -1 when the code and market already exist.
    return u_.addSecurity(s);
}

void UniverseBuilder::addWellKnown() {
    uint64_t salt = 1;
    for (const auto& w : kWellKnown) {
        int region = 0;
        // The last matching name wins, and no match leaves region 0.
        for (int i = 0; i < 31; ++i)
            if (std::strcmp(kRegions[i], w.region) == 0) region = i;
        // Salts run 1, 2, ... here, while generated stocks use salts above 1000, so the two cannot
        // collide while this table has fewer than 1000 entries.
        const int n = addStock(w.code, w.market, w.name, w.pinyin, w.industry, region, static_cast<int>(w.board),
                               w.price, w.totalShares * 1e8, w.eps, salt++);
        if (n < 0) continue;
        Security& s = u_.at(n);
        // Overrides addStock's values: float becomes 90% of total, turnover is halved within
        // 0.2-5%, and margin is on.
        s.floatShares = static_cast<int64_t>(w.totalShares * 1e8 * 0.9);
        s.turnover = std::clamp(s.turnover * 0.5, 0.002, 0.05);
        s.margin = true;
        // The listing day depends only on the board here.
        s.listDate = w.board == Board::Star ? 20200716 : (w.board == Board::ChiNext ? 20100301 : 20010827);
        if (std::strcmp(w.code, "600519") == 0) s.listDate = 20010827;
    }
}

void UniverseBuilder::addGeneratedAShares() {
    NameGenerator names(seed_);
    // Every fixed name is passed to names.reserve before any company() call.
    for (const auto& w : kWellKnown) names.reserve(w.name);
    int industryTotal = 0;
    for (int w : kIndustryWeight) industryTotal += w;

    uint64_t salt = 1000;
    for (const auto& plan : kAPlans) {
        int existing = 0;
        for (const auto& s : u_.securities())
            if (s.board == plan.board) ++existing;
        // The target is at least one more than the fixed stocks already on the board. With 4700
        // A-shares and 20 fixed Shanghai main-board stocks, the target is 1600, so 1580 are
        // generated.
        const int target = std::max(existing + 1, static_cast<int>(std::lround(aShares_ * plan.share)));
        // Code positions come from a separate stream per board, so they do not depend on the
        // per-stock draws.
        Stream codes(hashOf(seed_, static_cast<uint64_t>(plan.board), 0x434F4445));
        int made = existing;
        for (const auto& range : plan.ranges) {
            if (range[1] == 0) continue;
            const int span = range[1] - range[0] + 1;
            const int wanted = target - made;
            if (wanted <= 0) break;
            // The average gap that spreads the wanted codes over the interval; each actual gap is
            // 0.5 to 1.5 times it. Span 1999 with 1580 wanted gives 1.26, and a result below 1 is
            // raised to 1. Any shortfall carries into the next interval.
            const double step = std::max(1.0, static_cast<double>(span) / (wanted + 1));
            for (double c = range[0]; c <= range[1] && made < target; c += step * (0.5 + codes.unit())) {
                const std::string code = sixDigits(static_cast<int>(c));
                // Taken codes are skipped, including a repeat when a short step leaves the
                // truncated code unchanged; the loop step still advances.
                if (u_.find(code.c_str(), plan.market) >= 0) continue;
                // salt rises only for codes actually tried and is shared across boards, so adding
                // a board or interval shifts every later stock.
                ++salt;
                Stream r(hashOf(seed_, salt, 0x47454E));
                int pick = static_cast<int>(r.unit() * industryTotal);
                int industry = 0;
                while (pick >= kIndustryWeight[industry]) pick -= kIndustryWeight[industry++];
                // On the STAR board, 60% of stocks are moved to industry 4 or industry 3, half
                // each.
                if (plan.board == Board::Star && r.unit() < 0.6) industry = r.unit() < 0.5 ? 4 : 3;
                // About 3.5% of stocks on the three non-growth boards become ST, with a prefix
                // added to both name and pinyin.
                const bool st = (plan.board == Board::ShMain || plan.board == Board::SzMain || plan.board == Board::Sme) &&
                                r.unit() < 0.035;
                NameGenerator::Name name = names.company(industry, salt);
                if (st) {
                    const bool star = r.unit() < 0.5;
                    name.name = (star ? "*ST" : "ST") + name.name;
                    name.pinyin = (star ? "*ST" : "ST") + name.pinyin;
                }
                const bool growth = plan.board == Board::ChiNext || plan.board == Board::Star;
                // Log-normal share count with median 3.5e8 on growth boards and 8e8 otherwise; it
                // is clamped to 4e7-5e10 when passed to addStock.
                const double shares = std::exp(std::log(growth ? 3.5e8 : 8e8) + 0.9 * r.normal());
                double eps = std::exp(std::log(0.45) + 0.8 * r.normal());
                // ST stocks and about 8% of the others make a loss of 0.05 to 0.65 per share.
                if (st || r.unit() < 0.08) eps = -0.05 - 0.6 * r.unit();
                eps = roundTo(eps, 0.0001);
                // A profitable stock's price is eps times a log-normal multiple with median 45 or
                // 22: eps 0.45 at the median gives 9.90. Loss-makers get a median price of 6.
                double price = eps > 0 ? eps * std::exp(std::log(growth ? 45.0 : 22.0) + 0.5 * r.normal())
                                       : std::exp(std::log(6.0) + 0.5 * r.normal());
                price = std::clamp(price, st ? 1.2 : 2.5, 380.0);
                const int region = pickRegion(r.next());
                const int n = addStock(code.c_str(), plan.market, name.name, name.pinyin, industry, region,
                                       static_cast<int>(plan.board), price, std::clamp(shares, 4e7, 5e10), eps, salt);
                if (n < 0) continue;
                Security& s = u_.at(n);
                const int64_t from = dayOfDate(plan.listFrom);
                const int64_t to = daysFromCivil(2024, 12, 31);
                // The listing day is drawn uniformly between the board's opening and a fixed end
                // day.
                s.listDate = dateOfDay(from + static_cast<int64_t>(r.unit() * static_cast<double>(to - from)));
                // Margin only for non-ST stocks whose float value exceeds 6e9, and then with 80%
                // chance.
                s.margin = !st && s.floatShares * s.anchorPrice > 6e9 && r.unit() < 0.8;
                ++made;
            }
        }
    }
}

void UniverseBuilder::addBShares() {
    // B-shares carry the brand of an A-share of the same company family.
    Stream r(hashOf(seed_, 0x4253484152));
    // At most this many per exchange. The walk stops once both counts are reached, and it can end
    // with fewer.
    const int perMarket = std::max(4, aShares_ / 110);
    int sh = 0, sz = 0;
    for (int i = 0; i < u_.size() && (sh < perMarket || sz < perMarket); ++i) {
        // Copied, not referenced: addSecurity below appends to the vector that at() reads, and
        // that vector can reallocate.
        const Security a = u_.at(i);
        if (!a.isAShare() || a.st || a.board == Board::Star || a.board == Board::ChiNext) continue;
        // Each eligible A-share has a 12% chance of getting a B-share.
        if (r.unit() > 0.12) continue;
        const bool inSh = a.info.market == 1;
        if ((inSh && sh >= perMarket) || (!inSh && sz >= perMarket)) continue;
        // The k-th Shanghai B-share gets code 900901 + 2k and the k-th Shenzhen one gets 200011 +
        // 7k. The counters rise only on a successful add.
        const std::string code = inSh ? sixDigits(900901 + sh * 2) : sixDigits(200011 + sz * 7);
        std::string brand(a.info.name, strnlen(a.info.name, 64));
        // The brand is the first six bytes of the A-share name; the pinyin keeps its first two
        // letters.
        brand = brand.substr(0, std::min<size_t>(6, brand.size()));
        std::string pinyin(a.info.pinyin, strnlen(a.info.pinyin, 7));
        pinyin = pinyin.substr(0, 2);
        Security s = a;
        setCode(s, code.c_str(), inSh ? 1 : 2);
        setText(s.info.name, sizeof(s.info.name), brand + "B股");
        setText(s.info.pinyin, sizeof(s.info.pinyin), pinyin + "BG");
        s.info.decimal = inSh ? 3 : 2;
        s.tick = inSh ? 0.001 : 0.01;
        s.board = inSh ? Board::ShB : Board::SzB;
        s.seed = hashOf(seed_, 0x42, static_cast<uint64_t>(i));
        // The price is 6% of the A-share price in Shanghai and 45% in Shenzhen, clamped to 0.3-40
        // and rounded to the tick: 20.00 gives 1.200 or 9.00.
        s.anchorPrice = roundTo(std::clamp(a.anchorPrice * (inSh ? 0.06 : 0.45), 0.3, 40.0), s.tick);
        s.totalShares = a.totalShares / 5;
        s.floatShares = s.totalShares;
        s.turnover = 0.004;
        s.activity = 2.0;
        s.margin = false;
        s.limitRate = 0.1;
        if (u_.addSecurity(s) >= 0) (inSh ? sh : sz)++;
    }
}

void UniverseBuilder::addFunds() {
    static const char* const kThemes[] = {"沪深300", "上证50", "中证500", "创业板", "科创50", "芯片", "医药", "消费",
                                          "证券",   "银行",   "军工",   "光伏",   "新能车", "半导体", "红利", "黄金",
                                          "恒生",   "纳指",   "传媒",   "有色",   "煤炭",   "酒",     "畜牧", "5G"};
    static const char* const kThemePinyin[] = {"HS300", "SZ50", "ZZ500", "CYB", "KC50", "XP", "YY", "XF",
                                               "ZQ",    "YH",   "JG",    "GF",  "XNC",  "BDT", "HL", "HJ",
                                               "HS",    "NZ",   "CM",    "YS",  "MT",   "J",   "XM", "5G"};
    static const char* const kHouses[] = {"", "华夏", "易方达", "南方", "嘉实", "博时"};
    static const char* const kHousePinyin[] = {"", "H", "Y", "N", "J", "B"};
    const int themes = static_cast<int>(sizeof(kThemes) / sizeof(kThemes[0]));
    // At least 6 funds per exchange.
    const int perMarket = std::max(6, aShares_ / 80);
    for (int m = 1; m <= 2; ++m) {
        for (int i = 0; i < perMarket; ++i) {
            // The 24 themes cycle, and each full cycle moves to the next fund house; the first
            // cycle has an empty house prefix. For example, i = 25 gives theme 1 with house 1.
            const int theme = i % themes;
            const int house = (i / themes) % 6;
            Security s;
            // Shanghai codes are 510010 + 10i and Shenzhen codes are 159901 + 3i.
            const std::string code = m == 1 ? sixDigits(510010 + i * 10) : sixDigits(159901 + i * 3);
            setCode(s, code.c_str(), m);
            const std::string name = std::string(kHouses[house]) + kThemes[theme] + "ETF";
            const std::string pinyin = std::string(kHousePinyin[house]) + kThemePinyin[theme] + "ETF";
            setText(s.info.name, sizeof(s.info.name), name + (m == 2 ? "基金" : ""));
            setText(s.info.pinyin, sizeof(s.info.pinyin), pinyin);
            s.info.decimal = 3;
            s.info.type = QUOTE_SECURITY_FUND;
            s.board = m == 1 ? Board::ShFund : Board::SzFund;
            s.seed = hashOf(seed_, 0x46554E44, static_cast<uint64_t>(m * 1000 + i));
            Stream r(s.seed);
            s.industry = theme % kIndustryCount;
            s.anchorPrice = roundTo(0.6 + 4.0 * r.unit(), 0.001);
            s.totalShares = static_cast<int64_t>(1e9 * (0.5 + 10 * r.unit()));
            s.floatShares = s.totalShares;
            s.volatility = 0.006;
            s.beta = 0.9 + 0.2 * r.unit();
            s.turnover = 0.03 * (0.5 + r.unit());
            s.activity = 10;
            s.tick = 0.001;
            s.limitRate = 0.1;
            s.netAsset = s.anchorPrice;
            s.listDate = 20120528;
            u_.addSecurity(s);
        }
    }
}

void UniverseBuilder::addBonds() {
    // At least 6 bonds per exchange. In Shanghai the first quarter are treasuries: 78 per market
    // gives 19.
    const int perMarket = std::max(6, aShares_ / 60);
    std::vector<int> stocks;
    for (int i = 0; i < u_.size(); ++i)
        if (u_.at(i).isAShare() && !u_.at(i).st) stocks.push_back(i);
    for (int m = 1; m <= 2; ++m) {
        for (int i = 0; i < perMarket; ++i) {
            Security s;
            const bool treasury = m == 1 && i < perMarket / 4;
            Stream r(hashOf(seed_, 0x424F4E44, static_cast<uint64_t>(m * 1000 + i)));
            std::string code, name, pinyin;
            if (treasury) {
                code = sixDigits(19601 + i * 7);
                // The year 18 + i % 8 and the month 1 + i % 12 go into the name: i = 9 gives year
                // 19, month 10.
                const int year = 18 + i % 8;
                char buf[32];
                std::snprintf(buf, sizeof buf, "国债%02d%02d", year, 1 + i % 12);
                name = buf;
                pinyin = "GZ" + std::to_string(year);
            } else {
                code = m == 1 ? sixDigits(113001 + i * 5) : sixDigits(127001 + i * 3);
                // Convertibles borrow the name and industry of a randomly drawn non-ST A-share.
                const Security& a = u_.at(stocks[static_cast<size_t>(r.unit() * stocks.size())]);
                std::string brand(a.info.name, strnlen(a.info.name, 64));
                if (brand.rfind("*ST", 0) == 0) brand = brand.substr(3);
                brand = brand.substr(0, std::min<size_t>(6, brand.size()));
                name = brand + "转债";
                pinyin = std::string(a.info.pinyin, strnlen(a.info.pinyin, 7)).substr(0, 2) + "ZZ";
                s.industry = a.industry;
            }
            setCode(s, code.c_str(), m);
            setText(s.info.name, sizeof(s.info.name), name);
            setText(s.info.pinyin, sizeof(s.info.pinyin), pinyin);
            s.info.decimal = 3;
            s.info.type = QUOTE_SECURITY_BOND;
            s.board = m == 1 ? Board::ShBond : Board::SzBond;
            s.seed = r.next();
            // Treasuries start at 99-102 with low volatility and beta 0; convertibles start at
            // 100-160.
            s.anchorPrice = roundTo(treasury ? 99.0 + 3.0 * r.unit() : 100.0 + 60.0 * r.unit(), 0.001);
            s.totalShares = static_cast<int64_t>((treasury ? 5e7 : 5e6) * (0.5 + r.unit()));
            s.floatShares = s.totalShares;
            s.volatility = treasury ? 0.0008 : 0.012;
            s.beta = treasury ? 0.0 : 0.5;
            s.turnover = treasury ? 0.002 : 0.08;
            s.activity = treasury ? 1.5 : 8;
            s.tick = 0.001;
            s.limitRate = treasury ? 0.1 : 0.2;
            s.listDate = 20180102;
            u_.addSecurity(s);
        }
    }
}

// Ranks by anchorPrice * floatShares, largest first, with ties going to the lower number. It keeps
// n and returns them in ascending security order: caps 5, 9 and 7 for securities 3, 4 and 8 with n
// = 2 give 4, 8.
std::vector<int> UniverseBuilder::topByCap(const std::vector<int>& from, size_t n) const {
    std::vector<int> v = from;
    std::sort(v.begin(), v.end(), [this](int a, int b) {
        const double ca = u_.at(a).anchorPrice * static_cast<double>(u_.at(a).floatShares);
        const double cb = u_.at(b).anchorPrice * static_cast<double>(u_.at(b).floatShares);
        return ca != cb ? ca > cb : a < b;
    });
    if (v.size() > n) v.resize(n);
    std::sort(v.begin(), v.end());
    return v;
}

void UniverseBuilder::addMarketIndices() {
    // Constituents are filled in fillMarketBlocks(), once the stocks exist.
    struct IndexDef {
        const char* code;
        int market;
        const char* name;
        const char* pinyin;
        double level;
        int64_t block;
    };
    // blockId ties an index to a market block, with 0 meaning none. fillMarketBlocks keys the
    // constituent sets by these codes, so the two tables must agree.
    const IndexDef defs[] = {
        {"1A0001", 1, "上证指数", "SZZS", 3312.45, QUOTE_BLOCK_SH_A},
        {"1A0002", 1, "A股指数", "AGZS", 3471.20, QUOTE_BLOCK_SH_A},
        {"1A0003", 1, "B股指数", "BGZS", 262.35, QUOTE_BLOCK_SH_B},
        {"1A0004", 1, "沪深300", "HS300", 3915.80, QUOTE_BLOCK_ALL_A},
        {"1A0016", 1, "上证50", "SZ50", 2706.15, 0},
        {"1A0688", 1, "科创50", "KC50", 1002.60, QUOTE_BLOCK_STAR},
        {"399001", 2, "深证成指", "SZCZ", 10512.33, QUOTE_BLOCK_SZ_A},
        {"399005", 2, "中小板指", "ZXBZ", 6520.18, QUOTE_BLOCK_SME},
        {"399006", 2, "创业板指", "CYBZ", 2105.72, QUOTE_BLOCK_CHINEXT},
        {"399106", 2, "深证综指", "SZZZ", 1998.64, QUOTE_BLOCK_SZ_A},
        {"399108", 2, "深证B指", "SZBZ", 1105.90, QUOTE_BLOCK_SZ_B},
    };
    uint64_t salt = 0x494E44;
    for (const auto& d : defs) {
        Security s;
        setCode(s, d.code, d.market);
        setText(s.info.name, sizeof(s.info.name), d.name);
        setText(s.info.pinyin, sizeof(s.info.pinyin), d.pinyin);
        s.info.decimal = 2;
        s.info.type = QUOTE_SECURITY_INDEX;
        s.board = Board::MarketIndex;
        s.seed = hashOf(seed_, salt++);
        s.anchorPrice = d.level;
        s.tick = 0.01;
        s.limitRate = 0;
        s.blockId = d.block;
        s.listDate = 19901219;
        u_.addSecurity(s);
    }
}

void UniverseBuilder::addBlockIndices() {
    for (int b = 0; b < u_.blockCount(); ++b) {
        Block& block = u_.blockAt(b);
        if (block.category == QUOTE_CATEGORY_MARKET) continue;
        // id % 1000 is the block's index + 1, so codes run from 880301 for industries, 880201 for
        // regions and 885001 for concepts.
        const int k = static_cast<int>(block.id % 1000);
        std::string code;
        if (block.category == QUOTE_CATEGORY_INDUSTRY) code = sixDigits(880300 + k);
        else if (block.category == QUOTE_CATEGORY_REGION) code = sixDigits(880200 + k);
        else code = sixDigits(885000 + k);
        Security s;
        setCode(s, code.c_str(), 1);
        setText(s.info.name, sizeof(s.info.name), block.name);
        setText(s.info.pinyin, sizeof(s.info.pinyin), std::string("BK") + std::to_string(k));
        s.info.decimal = 2;
        s.info.type = QUOTE_SECURITY_INDEX;
        s.board = Board::BlockIndex;
        s.seed = hashOf(seed_, 0x424B, static_cast<uint64_t>(block.id));
        // The starting level is in 700-3300 with two decimals, fixed by the seed.
        s.anchorPrice = std::round((700.0 + 2600.0 * unitOf(s.seed)) * 100.0) / 100.0;
        s.tick = 0.01;
        s.limitRate = 0;
        s.blockId = block.id;
        s.listDate = 20050104;
        const int n = u_.addSecurity(s);
        u_.blockAt(b).indexSecurity = n;
    }
}

void UniverseBuilder::fillMarketBlocks() {
    // Each id passed here must exist; addBlocks created all the ones used below.
    auto members = [this](int64_t id) -> std::vector<int>& { return u_.blockAt(u_.findBlock(id)).members; };
    std::vector<int> shMain, star, szA, sme, chinext, shB, szB;
    // Securities are walked in number order, so every list filled here is ascending.
    for (int i = 0; i < u_.size(); ++i) {
        const Security& s = u_.at(i);
        members(QUOTE_BLOCK_ALL).push_back(i);
        switch (s.board) {
            case Board::ShMain: shMain.push_back(i); break;
            case Board::Star: star.push_back(i); break;
            case Board::SzMain: szA.push_back(i); break;
            // SME and ChiNext stocks also count as Shenzhen A-shares.
            case Board::Sme: sme.push_back(i); szA.push_back(i); break;
            case Board::ChiNext: chinext.push_back(i); szA.push_back(i); break;
            case Board::ShB: shB.push_back(i); break;
            case Board::SzB: szB.push_back(i); break;
            case Board::ShFund:
            case Board::SzFund: members(QUOTE_BLOCK_FUND).push_back(i); break;
            case Board::ShBond: members(QUOTE_BLOCK_SH_BOND).push_back(i); break;
            case Board::SzBond: members(QUOTE_BLOCK_SZ_BOND).push_back(i); break;
            case Board::MarketIndex:
            case Board::BlockIndex: members(QUOTE_BLOCK_INDEX).push_back(i); break;
        }
        // Only A-share stocks join industry, region and concept blocks, and empty concept slots
        // are skipped.
        if (s.isStock() && s.isAShare()) {
            u_.blockAt(u_.findBlock(s.industryBlock)).members.push_back(i);
            u_.blockAt(u_.findBlock(s.regionBlock)).members.push_back(i);
            for (int32_t c : s.conceptBlocks)
                if (c) u_.blockAt(u_.findBlock(c)).members.push_back(i);
        }
    }
    std::vector<int> shA = shMain;
    shA.insert(shA.end(), star.begin(), star.end());
    // The Shanghai main-board and STAR lists are each ascending but are concatenated, hence the
    // sort.
    std::sort(shA.begin(), shA.end());
    std::vector<int> allA = shA;
    allA.insert(allA.end(), szA.begin(), szA.end());
    std::sort(allA.begin(), allA.end());
    members(QUOTE_BLOCK_SH_A) = shA;
    members(QUOTE_BLOCK_SZ_A) = szA;
    members(QUOTE_BLOCK_ALL_A) = allA;
    members(QUOTE_BLOCK_SME) = sme;
    members(QUOTE_BLOCK_CHINEXT) = chinext;
    members(QUOTE_BLOCK_STAR) = star;
    members(QUOTE_BLOCK_SH_B) = shB;
    members(QUOTE_BLOCK_SZ_B) = szB;
    // Left unsorted: Shanghai B-shares come first, then Shenzhen.
    std::vector<int> allB = shB;
    allB.insert(allB.end(), szB.begin(), szB.end());
    members(QUOTE_BLOCK_ALL_B) = allB;

    std::vector<int> shAll = shA;
    shAll.insert(shAll.end(), shB.begin(), shB.end());
    std::sort(shAll.begin(), shAll.end());
    struct Rule {
        const char* code;
        int market;
        std::vector<int> set;
    };
    std::vector<int> szAll = szA;
    szAll.insert(szAll.end(), szB.begin(), szB.end());
    std::sort(szAll.begin(), szAll.end());
    // Composite indices take whole sets; the others take the top by float value, such as 300
    // across all A-shares.
    const Rule rules[] = {
        {"1A0001", 1, shAll},
        {"1A0002", 1, shA},
        {"1A0003", 1, shB},
        {"1A0004", 1, topByCap(allA, 300)},
        {"1A0016", 1, topByCap(shMain, 50)},
        {"1A0688", 1, topByCap(star, 50)},
        {"399001", 2, topByCap(szA, 500)},
        {"399005", 2, topByCap(sme, 100)},
        {"399006", 2, topByCap(chinext, 100)},
        {"399106", 2, szA},
        {"399108", 2, szB},
    };
    for (const auto& rule : rules) {
        const int n = u_.find(rule.code, rule.market);
        // An index code that is not found is skipped.
        if (n >= 0) u_.at(n).constituentSet = u_.addConstituentSet(rule.set);
    }
    // Market blocks stand behind the market indices mapped to them; the
    // first index mapped to a block is that block's index security.
    for (int i = 0; i < u_.size(); ++i) {
        const Security& s = u_.at(i);
        if (s.board != Board::MarketIndex || s.blockId == 0) continue;
        Block& b = u_.blockAt(u_.findBlock(s.blockId));
        // For example, two Shanghai indices both map to the Shanghai A block, and the one added
        // first keeps it.
        if (b.indexSecurity < 0) b.indexSecurity = i;
    }
}

}  // namespace vadizada
