/*
 * Stands up a complete back office for one test and talks to it over HTTP. The constructor builds
 * a config that points at a fresh temporary directory and lets the caller adjust it. It then
 * starts the server on a port the server picks and connects an httplib client to that port.
 * Requests go through send, which turns each result into a Reply and parses the body as JSON where
 * it can. addUser and admin skip HTTP and act directly on the database file named in the config.
 * The destructor destroys the client, then the server, then deletes the directory.
 */
#include "TestServer.h"

#include "AdminCommands.h"
#include "PasswordHasher.h"
#include "SqliteDatabase.h"
#include "TextRules.h"
#include "UserStore.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

namespace backoffice::test {

namespace {

// Builds a stock profile in which only the arguments vary, apart from the region, which follows
// the market: market 1 gets 上海 and block 1015001, and any other market gets 广东 and block 1015002.
SecurityProfile stock(const char* code, int market, const char* name, const char* industry, int64_t industryBlock,
                      double eps, double nav, bool margin, int rating) {
    SecurityProfile s;
    s.code = code;
    s.market = market;
    s.name = name;
    s.pinyin = "CS";
    s.type = kSecurityStock;
    s.decimals = 2;
    s.industry = industry;
    s.industryBlock = industryBlock;
    s.region = market == 1 ? "上海" : "广东";
    s.regionBlock = market == 1 ? 1015001 : 1015002;
    s.totalShares = 3000000000LL;
    s.floatShares = 2500000000LL;
    s.eps = eps;
    s.netAssetPerShare = nav;
    s.margin = margin;
    s.rating = rating;
    return s;
}

// Derives a full quote from two prices. Open equals preClose, high and low bracket both prices,
// changeRate is the fraction moved, and the limits are ten percent either side. For example,
// quote(10, 10.5f) gives changeRate 0.05, riseLimit 11 and fallLimit 9.
SecurityQuote quote(float preClose, float close) {
    SecurityQuote q;
    q.valid = true;
    q.preClose = preClose;
    q.open = preClose;
    q.high = std::max(preClose, close);
    q.low = std::min(preClose, close);
    q.close = close;
    q.volume = 1000000;
    q.amount = close * 1000000.0;
    q.changeRate = (close - preClose) / preClose;
    q.riseLimit = preClose * 1.1f;
    q.fallLimit = preClose * 0.9f;
    q.volumeRatio = 100;
    return q;
}

}  // namespace

std::shared_ptr<UniverseSnapshot> makeTestUniverse() {
    auto u = std::make_shared<UniverseSnapshot>();
    SecurityProfile sh;
    sh.code = "1A0001";
    sh.market = 1;
    sh.name = "上证指数";
    sh.type = kSecurityIndex;
    // Copied from sh so it keeps the index type; only code, market and name differ.
    SecurityProfile sz = sh;
    sz.code = "399001";
    sz.market = 2;
    sz.name = "深证成指";
    u->securities = {sh, sz,
                     stock("600000", 1, "浦发银行", "银行", 1014001, 1.5, 20, true, 5),
                     stock("600519", 1, "贵州茅台", "酿酒", 1014002, 40, 150, true, 5),
                     stock("000001", 2, "平安银行", "银行", 1014001, 1.2, 15, true, 4),
                     stock("300750", 2, "宁德时代", "电池", 1014003, 8, 50, false, 4),
                     stock("000999", 2, "测试<b>股", "电池", 1014003, -0.5, 3, false, 0)};
    // Quotes line up with securities by position, one per security, so the seventh, quote(5, 5),
    // belongs to 000999.
    u->quotes = {quote(3000, 3030), quote(9500, 9400), quote(10, 10.5f), quote(1700, 1720),
                 quote(11, 10.8f),  quote(200, 210),   quote(5, 5)};
    // Index 1 is 399001.
    u->quotes[1].riseCount = 2;
    // Block member lists are positions in securities: {2, 4} is 600000 and 000001, the two 银行
    // stocks, and {5, 6} is 300750 and 000999.
    u->blocks = {
        {1014001, kCategoryIndustry, "银行", "880001", 1, {2, 4}},
        {1014002, kCategoryIndustry, "酿酒", "", 0, {3}},
        {1014003, kCategoryIndustry, "电池", "", 0, {5, 6}},
        {1015001, kCategoryRegion, "上海", "", 0, {2, 3}},
        {1016001, kCategoryConcept, "金融科技", "", 0, {2, 4}},
    };
    // Stamped with kTestNow, the same time the manual clock starts at.
    u->quoteTime = kTestNow;
    return u;
}

TestServer::TestServer(std::function<void(ServerConfig&)> adjust, std::shared_ptr<UniverseSnapshot> universe) {
    std::random_device rd;
    // The process id plus a random number keep the directories of concurrent test processes and
    // fixtures apart.
    root_ = std::filesystem::temp_directory_path() /
            ("backoffice-test-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(root_);
    config_.host = "127.0.0.1";
    // Port 0 leaves the choice of port to the server; start returns the port it bound, which the
    // client below connects to.
    config_.port = 0;
    config_.dataDir = root_.string();
    config_.databasePath = (root_ / "backoffice.db").string();
    // The lowest iteration count the hasher allows keeps logins cheap in tests.
    config_.pbkdf2Iterations = PasswordHasher::kMinimumIterations;
    config_.threads = 8;
    config_.databaseConnections = 4;
    // Runs after the defaults are set and before the server is built, so a test can override any
    // of them.
    if (adjust) adjust(config_);
    clock_ = std::make_shared<ManualClock>(kTestNow);
    server_ = std::make_unique<BackOffice>(config_, std::make_shared<StaticUniverse>(std::move(universe)), clock_);
    port_ = server_->start();
    client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
    client_->set_read_timeout(10, 0);
}

TestServer::~TestServer() {
    // The client goes first, then the server, and only then the directory that holds the database.
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    client_.reset();
    server_.reset();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
}

// std::map iterates in key order, so the output is deterministic. For example, {cmd: get, user_id:
// u} gives ?cmd=get&user_id=u, and an empty map gives an empty string.
std::string TestServer::query(const std::map<std::string, std::string>& params) {
    std::string out;
    for (const auto& [key, value] : params) {
        out += out.empty() ? "?" : "&";
        out += TextRules::percentEncode(key) + "=" + TextRules::percentEncode(value);
    }
    return out;
}

Reply TestServer::send(httplib::Result result) {
    Reply reply;
    // A transport failure is recorded as a non-fatal test failure, and the Reply comes back with
    // status 0 and an empty body.
    if (!result) {
        ADD_FAILURE() << "request failed: " << httplib::to_string(result.error());
        return reply;
    }
    reply.status = result->status;
    reply.body = result->body;
    // With exceptions turned off, a body that is not JSON yields a discarded value instead of
    // throwing.
    reply.json = nlohmann::json::parse(reply.body, nullptr, false);
    return reply;
}

Reply TestServer::get(const std::string& path, const std::map<std::string, std::string>& params) {
    return send(client_->Get(path + query(params)));
}

Reply TestServer::postForm(const std::string& path, const std::map<std::string, std::string>& form) {
    std::string body = query(form);
    // Drops the leading ? from the output of query, leaving a plain form body.
    if (!body.empty()) body.erase(0, 1);
    return send(client_->Post(path, body, "application/x-www-form-urlencoded"));
}

Reply TestServer::postJson(const std::string& path, const std::map<std::string, std::string>& params,
                           const std::string& body) {
    return send(client_->Post(path + query(params), body, "application/json"));
}

Reply TestServer::login(const std::string& name, const std::string& password) {
    return postForm("/api/login",
                    {{"username", name}, {"password", password}, {"pcid", "CPU-TEST"}, {"menu", "v2"},
                     {"versionid", "tavik_winpc_tax1_1.000006"}});
}

// ASSERT cannot be used in a function that returns a value, so failures are recorded with EXPECT,
// and an empty Login is returned when the result is not the string true.
Login TestServer::loginOk(const std::string& name, const std::string& password) {
    Reply reply = login(name, password);
    Login out;
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.json.value("result", ""), "true") << reply.body;
    if (reply.json.value("result", "") != "true") return out;
    out.userId = reply.json["user"]["id"].get<std::string>();
    out.sessionId = reply.json["user"]["sid"].get<std::string>();
    out.reply = reply.json;
    return out;
}

void TestServer::addUser(const std::string& name, const std::string& password, const std::string& endDate) {
    SqliteDatabase db(config_.databasePath);
    // Opens its own connection to the database file and hashes with the minimum iteration count.
    UserStore(db).create(name, PasswordHasher(PasswordHasher::kMinimumIterations).hash(password), endDate, kTestNow);
}

int TestServer::admin(std::vector<std::string> args, std::string* out) {
    // The appended options point the command at this server's database and use the cheap iteration
    // count.
    args.push_back("--database");
    args.push_back(config_.databasePath);
    args.push_back("--pbkdf2-iterations");
    args.push_back(std::to_string(PasswordHasher::kMinimumIterations));
    std::istringstream in;
    std::ostringstream output, errors;
    AdminCommands commands(in, output, errors);
    int status = commands.run(args);
    // Standard output and standard error are joined into one string.
    if (out) *out = output.str() + errors.str();
    return status;
}

}  // namespace backoffice::test
