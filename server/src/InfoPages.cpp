/*
 * Renders the HTML pages a browser view opens for one security, for stock screening and for a
 * formula group. registerRoutes binds three per-security routes to securityPage, which checks code
 * and market, looks up the security's position in one universe snapshot, and calls the chosen page
 * builder with that snapshot and index. The screening and product routes are handled directly.
 * Builders read profiles, quotes and blocks from the snapshot passed in, with dividend records as
 * the one exception, and assemble output through HtmlPage before HttpSupport::sendHtml sends it.
 */
#include "InfoPages.h"

#include "ApiContext.h"
#include "FormulaCatalogue.h"
#include "HtmlPage.h"
#include "HttpSupport.h"
#include "SecurityDiagnosis.h"
#include "TextRules.h"
#include "Universe.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

namespace backoffice {

namespace {

// kPeerRows caps the analysis page's peer table and kConditionRowLimit caps screening results; the
// notice text where the latter is used repeats 500, so the two must change together.
constexpr size_t kPeerRows = 15;
constexpr size_t kConditionRowLimit = 500;

// Only markets 1 and 2 have names; every other value, 0 included, shows as 其他.
const char* marketName(int market) { return market == 1 ? "上海" : (market == 2 ? "深圳" : "其他"); }

const char* typeName(int type) {
    switch (type) {
    case kSecurityIndex: return "指数";
    case kSecurityStock: return "股票";
    case kSecurityFund: return "基金";
    case kSecurityBond: return "债券";
    }
    return "其他";
}

// Ratings 0 to 5 index the table directly; a negative value or one above 5 falls back to the
// unrated entry at 0.
const char* ratingName(int rating) {
    static const char* const names[] = {"暂无评级", "卖出", "减持", "中性", "增持", "买入"};
    return rating >= 0 && rating <= 5 ? names[rating] : names[0];
}

// With no trade yet (close 0), the previous close is used instead, and an invalid quote gives 0;
// callers treat 0 as no price and print "-".
double priceOf(const SecurityQuote& q) { return q.valid ? (q.close > 0 ? q.close : q.preClose) : 0; }

// Keeps only blocks of the given category, in the order given, joined with 、; no match gives "-".
std::string joinNames(const std::vector<const BlockInfo*>& blocks, int category) {
    std::string out;
    for (const BlockInfo* b : blocks) {
        if (b->category != category) continue;
        if (!out.empty()) out += "、";
        out += b->name;
    }
    return out.empty() ? "-" : out;
}

// Both sides must be positive, so negative earnings give "-" rather than a negative ratio; price
// 12.5 over eps 0.5 gives 25 at the requested decimals.
std::string ratioText(double numerator, double denominator, int decimals) {
    if (numerator <= 0 || denominator <= 0) return "-";
    return HtmlPage::fixed(numerator / denominator, decimals);
}

std::string errorPage(const std::string& message) {
    HtmlPage page("提示");
    page.heading("提示").paragraph(message, "muted");
    return page.finish();
}

// The year is value / 10000, the month is the hundreds pair and the day is the last two digits,
// each zero-padded.
std::string dateText(int yyyymmdd) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100);
    return buffer;
}

std::string securityTitle(const SecurityProfile& s) {
    return s.name + "（" + s.code + "）";
}

void quoteFacts(HtmlPage& page, const SecurityProfile& s, const SecurityQuote& q) {
    if (!q.valid) {
        page.paragraph("暂无行情", "muted");
        return;
    }
    // Decimals are clamped to 0..4, so an out-of-range profile value cannot ask for a negative or
    // very large precision.
    int d = std::clamp(s.decimals, 0, 4);
    // Zero prices mean "no trade yet today", shown as "-" as on a quote board.
    auto price = [d](float value) { return value > 0 ? HtmlPage::fixed(value, d) : std::string("-"); };
    // The change rate is hidden while close is zero, in line with the price cells.
    page.facts({{"最新价", price(q.close)},
                {"涨跌幅", q.close > 0 ? HtmlPage::percent(q.changeRate) : "-"},
                {"昨收", price(q.preClose)},
                {"今开", price(q.open)},
                {"最高", price(q.high)},
                {"最低", price(q.low)},
                {"成交量", HtmlPage::amount(static_cast<double>(q.volume))},
                {"成交额", HtmlPage::amount(q.amount)}});
}

}  // namespace

// Each per-security route captures a member-function pointer, so the three pages share one path
// for parameter checks and lookup in securityPage.
void InfoPages::registerRoutes(httplib::Server& server) {
    auto page = [this](Page method) {
        return [this, method](const httplib::Request& req, httplib::Response& res) { securityPage(req, res, method); };
    };
    server.Get("/pages/f9", page(&InfoPages::analysisPage));
    server.Get("/pages/f10", page(&InfoPages::profilePage));
    server.Get("/pages/f11", page(&InfoPages::diagnosisPage));
    server.Get("/pages/condition_stock",
               [this](const httplib::Request& req, httplib::Response& res) { conditionStock(req, res); });
    server.Get("/pages/product", [this](const httplib::Request& req, httplib::Response& res) { product(req, res); });
}

void InfoPages::securityPage(const httplib::Request& req, httplib::Response& res, Page page) const {
    std::string code = req.get_param_value("code");
    long long market = 0;
    // Code must pass TextRules::isSecurityCode and market must parse as an integer from 0 to 255;
    // either failure gives a 400 page before any lookup.
    if (!TextRules::isSecurityCode(code) || !TextRules::parseInt(req.get_param_value("market"), 0, 255, market)) {
        HttpSupport::sendHtml(res, errorPage("请求缺少有效的证券代码（code）或市场（market）。"), 400);
        return;
    }
    // One snapshot is held for the whole request and passed by reference to the builder, so the
    // position found below stays valid while the page renders.
    auto universe = context_.universe.snapshot();
    long position = universe->position(code, static_cast<int>(market));
    if (position < 0) {
        // An empty universe means data is not loaded yet and is answered 503 so the client may
        // retry; otherwise an unknown security is a 404.
        std::string message = universe->empty() ? "证券资料正在加载，请稍后刷新。" : "未找到证券 " + code + "。";
        HttpSupport::sendHtml(res, errorPage(message), universe->empty() ? 503 : 404);
        return;
    }
    HttpSupport::sendHtml(res, (this->*page)(*universe, static_cast<size_t>(position)));
}

std::string InfoPages::profilePage(const UniverseSnapshot& u, size_t i) const {
    const SecurityProfile& s = u.securities[i];
    const SecurityQuote& q = u.quoteAt(i);
    auto blocks = u.blocksOf(i);
    HtmlPage page("个股资料 - " + s.name);
    page.heading(securityTitle(s), std::string(marketName(s.market)) + " · " + typeName(s.type));
    quoteFacts(page, s, q);

    page.section("公司概况");
    page.facts({{"证券代码", s.code},
                {"证券简称", s.name},
                {"拼音简称", s.pinyin},
                {"交易市场", marketName(s.market)},
                {"所属行业", s.industry.empty() ? "-" : s.industry},
                {"所属地区", s.region.empty() ? "-" : s.region},
                {"概念板块", joinNames(blocks, kCategoryConcept)},
                {"融资融券", s.margin ? "是" : "否"},
                {"机构评级", ratingName(s.rating)}});
    // Indexes get rise, flat and fall counts and return here, without the business, share,
    // indicator or dividend sections.
    if (s.type == kSecurityIndex) {
        page.section("指数概况");
        page.facts({{"成分股", std::to_string(q.allCount)},
                    {"上涨", std::to_string(q.riseCount)},
                    {"平盘", std::to_string(q.flatCount)},
                    {"下跌", std::to_string(q.fallCount)}});
        return page.finish();
    }
    if (s.type == kSecurityStock) {
        page.section("主营业务");
        // The business paragraph is composed from industry and region, not stored text; a region
        // such as X板块 has the suffix cut and reads X.
        std::string industry = s.industry.empty() ? "多元化经营" : s.industry;
        std::string region = s.region;
        const std::string suffix = "板块";
        // The size test is strict, so a region that is exactly 板块 is kept whole rather than cut to
        // empty.
        if (region.size() > suffix.size() && region.compare(region.size() - suffix.size(), suffix.size(), suffix) == 0) {
            region.resize(region.size() - suffix.size());
        }
        page.paragraph("公司属于" + industry + "行业，主营" + industry + "相关产品与服务的研发、生产和销售" +
                       (region.empty() ? "。" : "，总部位于" + region + "。"));
    }

    page.section("股本结构");
    // Restricted shares are total minus float; all three percentage cells show "-" when total is
    // zero, which avoids dividing by it.
    double total = static_cast<double>(s.totalShares);
    double floating = static_cast<double>(s.floatShares);
    page.table({"项目", "数量（股）", "占总股本"},
               {{"总股本", HtmlPage::amount(total), total > 0 ? "100.00%" : "-"},
                {"流通股", HtmlPage::amount(floating), total > 0 ? HtmlPage::percent(floating / total) : "-"},
                {"限售股", HtmlPage::amount(total - floating),
                 total > 0 ? HtmlPage::percent((total - floating) / total) : "-"}});

    double price = priceOf(q);
    page.section("主要指标");
    // ROE is eps over net asset per share (0.5 / 4.0 passes 0.125 to percent); market values use
    // priceOf's fallback price, so they still show on a day without trade.
    page.table({"每股收益", "每股净资产", "净资产收益率", "市盈率", "市净率", "总市值", "流通市值"},
               {{HtmlPage::fixed(s.eps, 3), HtmlPage::fixed(s.netAssetPerShare, 2),
                 s.netAssetPerShare > 0 ? HtmlPage::percent(s.eps / s.netAssetPerShare) : "-",
                 ratioText(price, s.eps, 2), ratioText(price, s.netAssetPerShare, 2),
                 price > 0 ? HtmlPage::amount(price * total) : "-",
                 price > 0 ? HtmlPage::amount(price * floating) : "-"}});

    page.section("分红送配");
    // Dividend records are read through the context, not from the snapshot that securityPage
    // holds.
    auto events = context_.universe.dividends(s.code, s.market);
    if (events.empty()) {
        page.paragraph("暂无分红送配记录", "muted");
    } else {
        std::vector<std::vector<std::string>> rows;
        // Walked from the back, so rows appear in reverse of the stored order.
        for (auto it = events.rbegin(); it != events.rend(); ++it) {
            // Per-share amounts are scaled to the per-10-shares convention, so cash 0.35 prints as
            // 10派3.50元.
            rows.push_back({dateText(it->date),
                            it->bonusShares > 0 ? "10送转" + HtmlPage::fixed(it->bonusShares * 10, 2) : "-",
                            it->rightsShares > 0 ? "10配" + HtmlPage::fixed(it->rightsShares * 10, 2) + "（" +
                                                       HtmlPage::fixed(it->rightsPrice, 2) + "元）"
                                                 : "-",
                            it->cash > 0 ? "10派" + HtmlPage::fixed(it->cash * 10, 2) + "元" : "-"});
        }
        page.table({"除权除息日", "送转股", "配股", "现金分红（含税）"}, rows);
    }
    return page.finish();
}

std::string InfoPages::analysisPage(const UniverseSnapshot& u, size_t i) const {
    const SecurityProfile& s = u.securities[i];
    HtmlPage page("深度分析 - " + s.name);
    page.heading(securityTitle(s), "深度分析");
    quoteFacts(page, s, u.quoteAt(i));

    page.section("所属板块表现");
    std::vector<std::vector<std::string>> blockRows;
    // Each block's change comes from the quote of its own index security, found in the same
    // snapshot by code and market.
    for (const BlockInfo* b : u.blocksOf(i)) {
        const char* kind = b->category == kCategoryIndustry ? "行业"
                           : b->category == kCategoryRegion ? "地区"
                           : b->category == kCategoryConcept ? "概念" : "板块";
        std::string change = "-";
        // A block with no index code, or whose index is absent or has no valid quote, keeps "-".
        long index = b->indexCode.empty() ? -1 : u.position(b->indexCode, b->indexMarket);
        if (index >= 0 && u.quoteAt(static_cast<size_t>(index)).valid) {
            double rate = u.quoteAt(static_cast<size_t>(index)).changeRate;
            change = HtmlPage::signedSpan(rate, HtmlPage::percent(rate));
        }
        // Each cell is built ready to render: text fields are escaped here, while change keeps the
        // markup produced by signedSpan.
        blockRows.push_back({HtmlPage::escape(b->name), kind, std::to_string(b->members.size()), change});
    }
    if (blockRows.empty()) {
        page.paragraph("不属于任何行业、地区或概念板块", "muted");
    } else {
        page.table({"板块", "类别", "成分股", "板块涨跌幅"}, blockRows, true);
    }

    // Peer comparison is only for stocks; other types stop after the block table.
    if (s.type != kSecurityStock) return page.finish();
    std::vector<size_t> peers;
    for (size_t k = 0; k < u.securities.size(); ++k) {
        const SecurityProfile& p = u.securities[k];
        // Peers share the industry block id and include the security itself; block id 0 means none
        // and gives an empty peer list.
        if (p.type == kSecurityStock && p.industryBlock == s.industryBlock && s.industryBlock != 0) peers.push_back(k);
    }
    auto marketValue = [&u](size_t k) { return priceOf(u.quoteAt(k)) * static_cast<double>(u.securities[k].totalShares); };
    // Sorted by market value, largest first, with code as a tiebreak, so equal values (for example
    // several at zero with no price) keep a fixed order.
    std::sort(peers.begin(), peers.end(), [&](size_t a, size_t b) {
        double va = marketValue(a), vb = marketValue(b);
        return va != vb ? va > vb : u.securities[a].code < u.securities[b].code;
    });
    page.section("行业对比：" + (s.industry.empty() ? std::string("-") : s.industry));
    // A stock with a non-zero industry block is always among its peers, so its rank is its index
    // plus one; with no peers the rank is not shown.
    size_t valueRank = static_cast<size_t>(std::find(peers.begin(), peers.end(), i) - peers.begin()) + 1;
    // Counts peers with strictly higher eps, plus one, so ties share a rank: with eps 0.8, 0.5 and
    // 0.5, both 0.5 stocks rank 2.
    size_t epsRank = 1;
    for (size_t k : peers) {
        if (u.securities[k].eps > s.eps) ++epsRank;
    }
    page.facts({{"同行业公司", std::to_string(peers.size())},
                {"总市值排名", peers.empty() ? "-" : std::to_string(valueRank) + " / " + std::to_string(peers.size())},
                {"每股收益排名", peers.empty() ? "-" : std::to_string(epsRank) + " / " + std::to_string(peers.size())}});
    std::vector<std::vector<std::string>> rows;
    // Only the top kPeerRows by market value are listed, so a lower-ranked security is absent from
    // its own table.
    for (size_t n = 0; n < peers.size() && n < kPeerRows; ++n) {
        size_t k = peers[n];
        const SecurityProfile& p = u.securities[k];
        const SecurityQuote& q = u.quoteAt(k);
        double price = priceOf(q);
        std::string name = HtmlPage::escape(p.name);
        // Bold tags are added after escaping, so they stay markup.
        if (k == i) name = "<b>" + name + "</b>";
        rows.push_back({HtmlPage::escape(p.code), name, price > 0 ? HtmlPage::fixed(price, p.decimals) : "-",
                        q.valid ? HtmlPage::signedSpan(q.changeRate, HtmlPage::percent(q.changeRate)) : "-",
                        ratioText(price, p.eps, 2), ratioText(price, p.netAssetPerShare, 2), HtmlPage::fixed(p.eps, 3),
                        price > 0 ? HtmlPage::amount(marketValue(k)) : "-"});
    }
    page.table({"代码", "名称", "最新价", "涨跌幅", "市盈率", "市净率", "每股收益", "总市值"}, rows, true);
    return page.finish();
}

std::string InfoPages::diagnosisPage(const UniverseSnapshot& u, size_t i) const {
    const SecurityProfile& s = u.securities[i];
    HtmlPage page("个股诊断 - " + s.name);
    page.heading(securityTitle(s), "个股诊断");
    // Diagnosis only covers stocks; other types get a notice and no scores.
    if (s.type != kSecurityStock) {
        page.paragraph("个股诊断仅适用于股票。", "muted");
        return page.finish();
    }
    // The scores, beat fraction and verdict all come from SecurityDiagnosis over the whole
    // snapshot; the page only formats them.
    auto r = SecurityDiagnosis::diagnose(u, i);
    page.raw("<p><span class=\"score\">" + HtmlPage::fixed(r.composite, 0) + "</span> 分　击败了 " +
             HtmlPage::percent(r.beatsFraction, 0) + " 的股票</p>");
    page.paragraph(r.verdict);
    page.section("分项评分");
    page.table({"维度", "评分", "依据"},
               {{"估值", HtmlPage::fixed(r.valuation, 0),
                 "市盈率与行业中位数（" + (r.industryMedianPe > 0 ? HtmlPage::fixed(r.industryMedianPe, 1) : "-") + "）比较"},
                {"盈利能力", HtmlPage::fixed(r.profitability, 0), "净资产收益率，20% 及以上为满分"},
                {"走势", HtmlPage::fixed(r.trend, 0), "近五日与年初以来的涨跌幅"},
                {"市场活跃度", HtmlPage::fixed(r.activity, 0), "量比与当日涨跌幅"}});
    page.paragraph("诊断结果依据模拟交易所数据自动生成，不构成投资建议。", "muted");
    return page.finish();
}

void InfoPages::conditionStock(const httplib::Request& req, httplib::Response& res) const {
    auto universe = context_.universe.snapshot();
    const UniverseSnapshot& u = *universe;
    // Accepts a finite number of at most 32 characters that fills the whole parameter; anything
    // else, a missing value included, leaves that filter off instead of failing the request.
    auto number = [&req](const char* name, double& out) {
        std::string text = req.get_param_value(name);
        if (text.empty() || text.size() > 32) return false;
        char* end = nullptr;
        double v = std::strtod(text.c_str(), &end);
        if (end == text.c_str() || *end != '\0' || !std::isfinite(v)) return false;
        out = v;
        return true;
    };
    long long industry = 0;
    // A missing or unparsable industry leaves 0, which means all industries; the result of the
    // parse is not checked.
    TextRules::parseInt(req.get_param_value("industry"), 0, INT64_MAX, industry);
    double minEps = 0, maxPe = 0, minChange = 0;
    bool hasMinEps = number("min_eps", minEps), hasMaxPe = number("max_pe", maxPe), hasMinChange = number("min_change", minChange);
    bool marginOnly = req.get_param_value("margin") == "1";
    // Results are computed only when the form's hidden run field is present, so a first visit
    // shows just the form.
    bool submitted = req.has_param("run");

    HtmlPage page("条件选股");
    page.heading("条件选股", "按条件筛选沪深 A 股");
    std::string form = "<form method=\"get\"><input type=\"hidden\" name=\"run\" value=\"1\">";
    form += "<label>行业</label><select name=\"industry\"><option value=\"0\">全部</option>";
    std::vector<const BlockInfo*> industries;
    for (const BlockInfo& b : u.blocks) {
        if (b.category == kCategoryIndustry) industries.push_back(&b);
    }
    // Industry blocks are listed by id, so the menu order does not depend on storage order.
    std::sort(industries.begin(), industries.end(), [](auto* a, auto* b) { return a->id < b->id; });
    for (const BlockInfo* b : industries) {
        form += "<option value=\"" + std::to_string(b->id) + "\"" + (b->id == industry ? " selected" : "") + ">" +
                HtmlPage::escape(b->name) + "</option>";
    }
    // Echoes each submitted value back escaped, so the form keeps what was typed even when it did
    // not parse as a number.
    auto input = [&req](const char* name, const char* label) {
        return std::string("<label>") + label + "</label><input name=\"" + name + "\" size=\"6\" value=\"" +
               HtmlPage::escape(req.get_param_value(name)) + "\">";
    };
    form += "</select>" + input("min_eps", "每股收益≥") + input("max_pe", "市盈率≤") + input("min_change", "涨幅%≥");
    form += std::string("<label><input type=\"checkbox\" name=\"margin\" value=\"1\"") + (marginOnly ? " checked" : "") +
            ">仅融资融券</label><button type=\"submit\">选股</button></form>";
    page.raw(form);
    if (!submitted) return HttpSupport::sendHtml(res, page.finish());

    std::vector<size_t> picked;
    for (size_t i = 0; i < u.securities.size(); ++i) {
        const SecurityProfile& s = u.securities[i];
        const SecurityQuote& q = u.quoteAt(i);
        if (s.type != kSecurityStock) continue;
        if (industry != 0 && s.industryBlock != industry) continue;
        if (marginOnly && !s.margin) continue;
        if (hasMinEps && s.eps < minEps) continue;
        double price = priceOf(q);
        // Stocks with no positive eps or no price never pass a max PE filter, so a loss-making
        // stock is excluded whenever max_pe is given.
        if (hasMaxPe && !(s.eps > 0 && price > 0 && price / s.eps <= maxPe)) continue;
        // min_change is entered in percent while changeRate is a fraction, hence the factor 100:
        // min_change 2 keeps rates of 0.02 and above.
        if (hasMinChange && !(q.valid && q.changeRate * 100 >= minChange)) continue;
        picked.push_back(i);
    }
    page.section("选股结果：" + std::to_string(picked.size()) + " 只");
    // The heading above already shows the full count; the list, and the data handed to the page
    // script, cover only the first kConditionRowLimit.
    if (picked.size() > kConditionRowLimit) {
        page.paragraph("结果超过 500 只，仅列出前 500 只，请增加条件缩小范围。", "muted");
        picked.resize(kConditionRowLimit);
    }
    std::vector<std::vector<std::string>> rows;
    // A JSON array of the listed stocks is built alongside the rows for the page script, with the
    // market written as a string; the script sends it with type 0 and reports success only in the
    // callback.
    std::string data = "[";
    for (size_t i : picked) {
        const SecurityProfile& s = u.securities[i];
        const SecurityQuote& q = u.quoteAt(i);
        rows.push_back({HtmlPage::escape(s.code), HtmlPage::escape(s.name), HtmlPage::escape(s.industry),
                        q.valid ? HtmlPage::fixed(q.close, s.decimals) : "-",
                        q.valid ? HtmlPage::signedSpan(q.changeRate, HtmlPage::percent(q.changeRate)) : "-",
                        HtmlPage::fixed(s.eps, 3), ratioText(priceOf(q), s.eps, 2)});
        if (data.size() > 1) data += ",";
        // Codes are letters and digits only, so they need no JSON escaping.
        data += "{\"stock_code\":\"" + s.code + "\",\"exchange_type\":\"" + std::to_string(s.market) + "\"}";
    }
    data += "]";
    page.table({"代码", "名称", "行业", "最新价", "涨跌幅", "每股收益", "市盈率"}, rows, true);
    // The terminal's browser view exposes the picking adapter over its web
    // channel as "cloudStock"; outside the terminal the button says so.
    page.raw("<p><button id=\"save\">加入云选股</button> <span id=\"state\" class=\"muted\"></span></p>"
             "<script>var picked=" + data + ";"
             "document.getElementById('save').onclick=function(){"
             "var state=document.getElementById('state');"
             "if(typeof qt==='undefined'||typeof QWebChannel==='undefined'){state.textContent='请在终端内使用';return;}"
             "new QWebChannel(qt.webChannelTransport,function(ch){"
             "if(!ch.objects.cloudStock){state.textContent='终端未提供选股接口';return;}"
             "ch.objects.cloudStock.cloudStockResponse({type:0,data:picked},function(){state.textContent='已加入';});});};"
             "</script>");
    HttpSupport::sendHtml(res, page.finish());
}

void InfoPages::product(const httplib::Request& req, httplib::Response& res) const {
    std::string name = req.get_param_value("group");
    // The group name is looked up exactly as given, and an unknown name gives a 404 page.
    const FormulaCatalogue::Group* group = FormulaCatalogue::findGroup(name);
    if (!group) {
        HttpSupport::sendHtml(res, errorPage("未找到该功能。"), 404);
        return;
    }
    HtmlPage page(group->name);
    page.heading(group->name, "专业指标");
    page.paragraph(group->description);
    // The page always reports the feature as not enabled, showing the group's function id.
    page.paragraph("您尚未开通此功能（功能编号 " + std::string(group->functionId) + "），请联系客服开通后重新登录。",
                   "muted");
    HttpSupport::sendHtml(res, page.finish());
}

}  // namespace backoffice
