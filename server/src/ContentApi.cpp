/*
 * Serves the terminal's content endpoints: client control, notices, marquee, news, quick menu,
 * market totals, stock pool, reference files, update description, start images and health.
 * registerRoutes wraps every handler in HttpSupport::guard. Handlers check parameters with
 * HttpSupport and TextRules and throw ApiError on bad input. Notices, marquee, news and the quick
 * menu read the database through a pooled handle, while totals, stock pool and reference files
 * read the current universe snapshot. A reference file comes from an operator's copy in dataDir
 * when that copy parses; otherwise it is generated from the snapshot and cached under cacheMutex_
 * until a new snapshot appears.
 */
#include "ContentApi.h"

#include "ApiContext.h"
#include "ApiError.h"
#include "Clock.h"
#include "ContentStore.h"
#include "DatabasePool.h"
#include "HtmlPage.h"
#include "HttpSupport.h"
#include "MarketSummary.h"
#include "NewsStore.h"
#include "NoticeStore.h"
#include "ReferenceFiles.h"
#include "ServerConfig.h"
#include "StockPoolBuilder.h"
#include "TextRules.h"
#include "Universe.h"

#include <fstream>
#include <optional>
#include <sstream>

namespace backoffice {

namespace {

constexpr const char* kAppVersion = "tavik_winpc_tax1_1.000006";
// Upper bound on the size of an operator's reference file that will be served.
constexpr size_t kMaxReferenceFileBytes = 64 * 1024 * 1024;

// Two banners for the login window's carousel, drawn as SVG so that they
// scale to the carousel whatever its size.
const char* const kStartImages[] = {
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="560" height="230" viewBox="0 0 560 230">)svg"
    R"svg(<defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#1b2a4a"/>)svg"
    R"svg(<stop offset="1" stop-color="#191B1F"/></linearGradient></defs><rect width="560" height="230" fill="url(#g)"/>)svg"
    R"svg(<polyline fill="none" stroke="#FF3D3D" stroke-width="3" points="20,190 80,160 130,175 190,120 250,135 310,80 370,95 430,50 540,30"/>)svg"
    R"svg(<text x="30" y="70" fill="#ffffff" font-size="30" font-family="sans-serif">金融终端</text>)svg"
    R"svg(<text x="30" y="105" fill="#c8cdd6" font-size="16" font-family="sans-serif">沪深行情 · 技术分析 · 自选同步</text></svg>)svg",
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="560" height="230" viewBox="0 0 560 230">)svg"
    R"svg(<rect width="560" height="230" fill="#191B1F"/>)svg"
    R"svg(<g fill="#0FC351"><rect x="60" y="120" width="18" height="70"/><rect x="150" y="100" width="18" height="60"/></g>)svg"
    R"svg(<g fill="#FF3D3D"><rect x="105" y="90" width="18" height="80"/><rect x="195" y="60" width="18" height="90"/>)svg"
    R"svg(<rect x="240" y="40" width="18" height="100"/></g>)svg"
    R"svg(<text x="300" y="90" fill="#ffffff" font-size="26" font-family="sans-serif">指标公式</text>)svg"
    R"svg(<text x="300" y="125" fill="#c8cdd6" font-size="15" font-family="sans-serif">内置多套专业指标</text></svg>)svg",
};

// found reports whether the file could be opened; when it is false the result is empty and
// referenceFile falls back to the generated text.
std::string readFile(const std::string& path, bool& found) {
    std::ifstream in(path, std::ios::binary);
    found = static_cast<bool>(in);
    if (!found) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The universe behind reference data, or ApiError 503 while it loads: the
// terminal then keeps the files it has instead of writing empty ones.
std::shared_ptr<const UniverseSnapshot> loadedUniverse(const ApiContext& context) {
    auto universe = context.universe.snapshot();
    if (universe->empty()) throw ApiError(503, ApiError::kUnavailable, "行情数据加载中，请稍后重试");
    return universe;
}

}  // namespace

void ContentApi::registerRoutes(httplib::Server& server) {
    // Turns a member-function pointer into a handler passed through HttpSupport::guard, so every
    // member route shares the same wrapper.
    auto bind = [this](void (ContentApi::*method)(const httplib::Request&, httplib::Response&)) {
        return HttpSupport::guard([this, method](const httplib::Request& req, httplib::Response& res) {
            (this->*method)(req, res);
        });
    };
    server.Get("/v3clientcontrol", bind(&ContentApi::control));
    server.Get("/api/notice", bind(&ContentApi::notice));
    server.Get("/api/marquee", bind(&ContentApi::marquee));
    server.Get("/api/news", bind(&ContentApi::news));
    // The digits are captured as req.matches[1], which newsPage parses.
    server.Get(R"(/pages/news/(\d+))", bind(&ContentApi::newsPage));
    server.Get("/api/fast_menu", bind(&ContentApi::fastMenu));
    server.Get("/api/market_total", bind(&ContentApi::marketTotal));
    server.Get("/api/stock_pool", bind(&ContentApi::stockPool));
    // Each route captures its own copy of the file name, and all three share referenceFile.
    for (const char* name : {"board.json", "stock_rzrq.json", "stock_rating.json"}) {
        std::string file = name;
        server.Get("/data/" + file, HttpSupport::guard([this, file](const httplib::Request&, httplib::Response& res) {
                       referenceFile(file, res);
                   }));
    }
    server.Get("/update/version.json", bind(&ContentApi::updateDescription));
    // Image numbers in the path start at 1 and match the URLs clientControl hands out.
    server.Get(R"(/static/start/(\d+)\.svg)", bind(&ContentApi::startImage));
    server.Get("/health", bind(&ContentApi::health));
}

nlohmann::json ContentApi::clientControl(const ApiContext& context) {
    const std::string& base = context.baseUrl;
    nlohmann::json startImages = nlohmann::json::array();
    // With the two banners this yields base + "/static/start/1.svg" and base +
    // "/static/start/2.svg".
    for (size_t i = 1; i <= std::size(kStartImages); ++i) {
        startImages.push_back(base + "/static/start/" + std::to_string(i) + ".svg");
    }
    // Every address is built from baseUrl except the quote servers, which come from the
    // configuration as they stand.
    nlohmann::json url = {
        {"login", base + "/api/login"},
        {"mystock", base + "/api/mystock"},
        {"formula", base + "/api/formula"},
        {"stock_pool", base + "/api/stock_pool"},
        {"board", base + "/data/board.json"},
        {"stock_rating", base + "/data/stock_rating.json"},
        {"stock_rzrq", base + "/data/stock_rzrq.json"},
        {"heartbeat", base + "/api/heartbeat"},
        {"user_action", base + "/api/user_action"},
        {"fast_menu", base + "/api/fast_menu"},
        {"notice", base + "/api/notice"},
        {"marque", base + "/api/marquee"},
        {"news", base + "/api/news"},
        {"market_total", base + "/api/market_total"},
        {"condition_stock", base + "/pages/condition_stock"},
        {"f9", base + "/pages/f9"},
        {"f10", base + "/pages/f10"},
        {"f11", base + "/pages/f11"},
        {"update1", base + "/update/version.json"},
        {"quote",
         nlohmann::json::array({{{"url", context.config.quoteUrl},
                                 {"name", context.config.quoteName},
                                 {"type", context.config.quoteType}}})},
        {"start_image", startImages},
    };
    return {{"code", "0000"}, {"msg", "success"}, {"url", url}};
}

void ContentApi::control(const httplib::Request& req, httplib::Response& res) {
    // Both parameters are required (at most 64 characters) but are only checked, not used.
    HttpSupport::requireParam(req, "appName", 64);
    HttpSupport::requireParam(req, "appVer", 64);
    HttpSupport::sendJson(res, clientControl(context_));
}

void ContentApi::notice(const httplib::Request& req, httplib::Response& res) {
    auto type = HttpSupport::param(req, "type", 16);
    // A missing type means both kinds are listed.
    if (type && *type != "popup" && *type != "login") throw ApiError::badParameter("type 应为 popup 或 login");
    long long after = 0;
    if (auto text = HttpSupport::param(req, "after", 20)) {
        // after defaults to 0 and must be a non-negative integer.
        if (!TextRules::parseInt(*text, 0, INT64_MAX, after)) throw ApiError::badParameter("after 应为非负整数");
    }
    std::string today = context_.clock.today();
    auto db = context_.pool.acquire();
    NoticeStore notices(*db);
    nlohmann::json result = nlohmann::json::array();
    // Popup notices always come before login notices in the result.
    for (const char* kind : {"popup", "login"}) {
        if (type && *type != kind) continue;
        for (auto& n : notices.current(kind, today, after)) {
            // Each notice's url passes through expandLinks before it is sent.
            n["url"] = context_.expandLinks(n["url"].get<std::string>());
            result.push_back(std::move(n));
        }
    }
    HttpSupport::sendJson(res, HttpSupport::success(std::move(result)));
}

void ContentApi::marquee(const httplib::Request&, httplib::Response& res) {
    auto db = context_.pool.acquire();
    nlohmann::json items = ContentStore(*db).marquee();
    for (auto& item : items) item["url"] = context_.expandLinks(item["url"].get<std::string>());
    HttpSupport::sendJson(res, HttpSupport::success(std::move(items)));
}

// The newest items first; each names the page that shows its body.
void ContentApi::news(const httplib::Request& req, httplib::Response& res) {
    // Defaults to 20 items and accepts 1 through NewsStore::kMaxListed.
    long long count = 20;
    if (auto text = HttpSupport::param(req, "count", 8)) {
        if (!TextRules::parseInt(*text, 1, NewsStore::kMaxListed, count)) throw ApiError::badParameter("count 应为 1-100");
    }
    auto db = context_.pool.acquire();
    nlohmann::json items = NewsStore(*db).latest(static_cast<int>(count));
    // The page link comes from the id: id 42 gives base + "/pages/news/42".
    for (auto& item : items) item["url"] = context_.baseUrl + "/pages/news/" + std::to_string(item["id"].get<int64_t>());
    HttpSupport::sendJson(res, HttpSupport::success(std::move(items)));
}

void ContentApi::newsPage(const httplib::Request& req, httplib::Response& res) {
    long long id = 0;
    std::optional<NewsStore::Item> item;
    // A zero or out-of-range id skips the lookup and ends in the same 404 as a missing item.
    if (TextRules::parseInt(req.matches[1].str(), 1, INT64_MAX, id)) {
        auto db = context_.pool.acquire();
        item = NewsStore(*db).find(id);
    }
    if (!item) throw ApiError(404, ApiError::kNotFound, "新闻不存在");
    HtmlPage page(item->title);
    // Keeping the first 16 characters drops the seconds of a "yyyy-MM-dd HH:mm:ss" time.
    page.heading(item->title, item->source + "  " + item->time.substr(0, 16));
    // Each line of the body becomes a paragraph; "<=" lets the text after the last newline be
    // handled. For "a\r\n\nb" the loop yields "a" (CR stripped), skips the empty line, yields "b",
    // then start reaches 6 and stops; an empty body makes one empty pass.
    size_t start = 0;
    while (start <= item->body.size()) {
        size_t end = item->body.find('\n', start);
        if (end == std::string::npos) end = item->body.size();
        std::string line = item->body.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) page.paragraph(line);
        start = end + 1;
    }
    HttpSupport::sendHtml(res, page.finish());
}

void ContentApi::fastMenu(const httplib::Request& req, httplib::Response& res) {
    // Without a menu parameter the "v2" menu is listed.
    std::string menu = HttpSupport::param(req, "menu", 16).value_or("v2");
    auto db = context_.pool.acquire();
    nlohmann::json items = ContentStore(*db).quickMenu(menu);
    // The flag of a quick-menu item is expanded the same way as notice links.
    for (auto& item : items) item["flag"] = context_.expandLinks(item["flag"].get<std::string>());
    HttpSupport::sendJson(res, HttpSupport::success(std::move(items)));
}

void ContentApi::marketTotal(const httplib::Request&, httplib::Response& res) {
    // While the universe is still loading, loadedUniverse throws a 503 instead of returning empty
    // totals.
    auto universe = loadedUniverse(context_);
    HttpSupport::sendJson(res, HttpSupport::success(MarketSummary::build(*universe)));
}

void ContentApi::stockPool(const httplib::Request&, httplib::Response& res) {
    auto universe = loadedUniverse(context_);
    HttpSupport::sendJson(res, StockPoolBuilder::build(*universe));
}

void ContentApi::referenceFile(const std::string& name, httplib::Response& res) {
    bool found = false;
    // An operator's file at dataDir/name takes precedence over the generated text.
    std::string text = readFile(context_.config.dataDir + "/" + name, found);
    if (found) {
        // An operator's file replaces the generated one only when the quote
        // library could load it; a broken file would otherwise silently
        // reach every terminal.
        auto json = nlohmann::json::parse(text, nullptr, false);
        // Parsing with exceptions turned off marks bad JSON as discarded instead of throwing.
        if (!json.is_discarded() && text.size() <= kMaxReferenceFileBytes) {
            res.set_content(text, "application/json; charset=utf-8");
            return;
        }
        std::fprintf(stderr, "ignoring %s/%s: not JSON\n", context_.config.dataDir.c_str(), name.c_str());
    }
    // Reached when the file is missing, does not parse, or is too large.
    res.set_content(generatedReference(name), "application/json; charset=utf-8");
}

std::string ContentApi::generatedReference(const std::string& name) {
    auto universe = loadedUniverse(context_);
    // The lock is held across the rebuild, so concurrent requests never see the three strings
    // half-updated or build them twice.
    std::lock_guard<std::mutex> lock(cacheMutex_);
    // The comparison is by pointer: any newly published snapshot rebuilds all three files, even
    // when only one is requested.
    if (cachedFor_ != universe) {
        cachedBoards_ = ReferenceFiles::boards(*universe).dump();
        cachedMargin_ = ReferenceFiles::margin(*universe).dump();
        cachedRatings_ = ReferenceFiles::ratings(*universe).dump();
        cachedFor_ = universe;
    }
    if (name == "board.json") return cachedBoards_;
    if (name == "stock_rzrq.json") return cachedMargin_;
    // Every name other than the two above returns the ratings text; only three names are routed
    // here.
    return cachedRatings_;
}

void ContentApi::updateDescription(const httplib::Request&, httplib::Response& res) {
    HttpSupport::sendJson(res, {{"appName", "TAVIKStockPro"}, {"version", kAppVersion}, {"files", nlohmann::json::array()}});
}

void ContentApi::startImage(const httplib::Request& req, httplib::Response& res) {
    long long n = 0;
    // Only 1 through the number of banners is accepted: with two banners "3.svg" gets a 404.
    if (!TextRules::parseInt(req.matches[1].str(), 1, static_cast<long long>(std::size(kStartImages)), n)) {
        throw ApiError(404, ApiError::kNotFound, "图片不存在");
    }
    // The path number starts at 1 and the array index at 0.
    res.set_content(kStartImages[n - 1], "image/svg+xml");
}

void ContentApi::health(const httplib::Request&, httplib::Response& res) {
    // Reads the snapshot directly rather than through loadedUniverse, so health answers even while
    // the universe is empty.
    auto universe = context_.universe.snapshot();
    HttpSupport::sendJson(res, HttpSupport::success({{"universe", context_.universe.sourceName()},
                                                     {"securities", universe->securities.size()},
                                                     {"blocks", universe->blocks.size()},
                                                     {"quote_time", universe->quoteTime},
                                                     {"time", Clock::formatDateTime(context_.clock.now())}}));
}

}  // namespace backoffice
