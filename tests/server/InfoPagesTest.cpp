// The F9/F10/F11, condition-stock and product pages.
#include "TestServer.h"
#include "TextRules.h"

#include <gtest/gtest.h>

namespace backoffice::test {
namespace {

// Plain substring test; an empty part always matches.
bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(InfoPagesTest, ProfileShowsIdentityCapitalAndIndicators) {
    TestServer server;
    // The expected texts below are those of the test server's own data for 600000 in market 1.
    Reply page = server.get("/pages/f10", {{"code", "600000"}, {"market", "1"}});
    ASSERT_EQ(page.status, 200);
    for (const char* part : {"浦发银行（600000）", "银行", "上海", "金融科技", "总股本", "30.00亿", "25.00亿", "1.500",
                             "每股净资产", "7.50%", "买入", "分红送配"}) {
        EXPECT_TRUE(contains(page.body, part)) << part;
    }
}

TEST(InfoPagesTest, AnalysisComparesIndustryPeers) {
    TestServer server;
    Reply page = server.get("/pages/f9", {{"code", "000001"}, {"market", "2"}});
    ASSERT_EQ(page.status, 200);
    EXPECT_TRUE(contains(page.body, "行业对比：银行"));
    EXPECT_TRUE(contains(page.body, "浦发银行"));
    EXPECT_TRUE(contains(page.body, "2 / 2"));  // smaller than 浦发银行 by value and earnings
}

TEST(InfoPagesTest, DiagnosisScoresAStock) {
    TestServer server;
    Reply page = server.get("/pages/f11", {{"code", "600519"}, {"market", "1"}});
    ASSERT_EQ(page.status, 200);
    EXPECT_TRUE(contains(page.body, "击败了"));
    EXPECT_TRUE(contains(page.body, "盈利能力"));
    // An index gets a page saying the diagnosis is for stocks only; its status is not checked.
    Reply index = server.get("/pages/f11", {{"code", "1A0001"}, {"market", "1"}});
    EXPECT_TRUE(contains(index.body, "仅适用于股票"));
}

TEST(InfoPagesTest, NamesAndQueryTextAreEscaped) {
    TestServer server;
    Reply page = server.get("/pages/f10", {{"code", "000999"}, {"market", "2"}});
    ASSERT_EQ(page.status, 200);
    // A name containing markup must appear with its angle brackets escaped and never raw.
    EXPECT_TRUE(contains(page.body, "测试&lt;b&gt;股"));
    EXPECT_FALSE(contains(page.body, "测试<b>股"));
    // Query text is echoed back into the form's value, so it must be escaped there too.
    Reply form = server.get("/pages/condition_stock", {{"min_eps", "\"><script>x</script>"}});
    EXPECT_FALSE(contains(form.body, "<script>x"));
    // Bytes that are not UTF-8 do not reach a page declared UTF-8.
    Reply bytes = server.get("/pages/condition_stock", {{"min_eps", "1\xFF\xC0\xAF\xE8\x87"}});
    ASSERT_EQ(bytes.status, 200);
    EXPECT_TRUE(TextRules::isValidUtf8(bytes.body));
    // Only the leading 1 survives as it was; the rest comes back as replacement sequences, which
    // keeps the attribute valid UTF-8.
    EXPECT_TRUE(contains(bytes.body, "value=\"1\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""));
}

TEST(InfoPagesTest, BadOrUnknownSecuritiesAnswerWithAPageNotAFault) {
    TestServer server;
    // An unknown code and a known code under the wrong market both give 404.
    EXPECT_EQ(server.get("/pages/f10", {{"code", "999999"}, {"market", "1"}}).status, 404);
    EXPECT_EQ(server.get("/pages/f10", {{"code", "600000"}, {"market", "2"}}).status, 404);
    // A missing market or a code with characters a code cannot have gives 400, not 404.
    EXPECT_EQ(server.get("/pages/f9", {{"code", "600000"}}).status, 400);
    EXPECT_EQ(server.get("/pages/f9", {{"code", "60'0"}, {"market", "1"}}).status, 400);
}

TEST(InfoPagesTest, ConditionStockFiltersTheUniverse) {
    TestServer server;
    // With run=1 and no filters, the whole test universe of five stocks is listed.
    Reply all = server.get("/pages/condition_stock", {{"run", "1"}});
    EXPECT_TRUE(contains(all.body, "选股结果：5 只"));
    // Industry block 1014001 together with a minimum EPS of 1.3 leaves only 600000.
    Reply banks = server.get("/pages/condition_stock", {{"run", "1"}, {"industry", "1014001"}, {"min_eps", "1.3"}});
    EXPECT_TRUE(contains(banks.body, "选股结果：1 只"));
    EXPECT_TRUE(contains(banks.body, "{\"stock_code\":\"600000\",\"exchange_type\":\"1\"}"));
    Reply rising = server.get("/pages/condition_stock", {{"run", "1"}, {"min_change", "4"}, {"max_pe", "100"}});
    EXPECT_TRUE(contains(rising.body, "选股结果：2 只"));  // 600000 +5%, 300750 +5%
    // Filters that do not parse are ignored, giving the unfiltered count of five again.
    Reply junk = server.get("/pages/condition_stock", {{"run", "1"}, {"min_eps", "abc"}, {"industry", "x"}});
    EXPECT_TRUE(contains(junk.body, "选股结果：5 只"));
}

TEST(InfoPagesTest, ProductPageNamesTheRightToBuy) {
    TestServer server;
    Reply page = server.get("/pages/product", {{"group", "泽岐标"}});
    ASSERT_EQ(page.status, 200);
    EXPECT_TRUE(contains(page.body, "FML-ZEQ"));
    // An unknown product group answers 404.
    EXPECT_EQ(server.get("/pages/product", {{"group", "nothing"}}).status, 404);
}

}  // namespace
}  // namespace backoffice::test
