/*
 * Checks that HRoute::getRoute splits a URL into a map of its parts plus derived forms. url_query
 * is the URL without its query, path_query is the path with a non-empty query, query_all joins the
 * query and the fragment, and query_map holds the parameters of both. Each table row lists the
 * expected value for every key, and the map's url entry must parse to the same URL as the input.
 */
#include <gtest/gtest.h>

#include <QUrl>
#include <QVariantMap>

#include "util/HRoute.h"

namespace {

// One row of the route table; port is -1 when the URL names none, which is what every row without
// a port expects.
struct RouteCase {
    const char* url;
    const char* scheme;
    const char* host;
    int port;
    const char* path;
    const char* query;
    const char* fragment;
    const char* urlQuery;
    const char* pathQuery;
    const char* queryAll;
    QVariantMap queryMap;
};

class HRouteTable : public ::testing::TestWithParam<RouteCase> {};

TEST_P(HRouteTable, SplitsEveryPart) {
    const RouteCase& c = GetParam();
    const QVariantMap route = HRoute().getRoute(QString::fromUtf8(c.url));
    EXPECT_EQ(route["scheme"].toString(), QString::fromUtf8(c.scheme));
    EXPECT_EQ(route["host"].toString(), QString::fromUtf8(c.host));
    EXPECT_EQ(route["port"].toInt(), c.port);
    EXPECT_EQ(route["path"].toString(), QString::fromUtf8(c.path));
    EXPECT_EQ(route["query"].toString(), QString::fromUtf8(c.query));
    EXPECT_EQ(route["fragment"].toString(), QString::fromUtf8(c.fragment));
    EXPECT_EQ(route["url_query"].toString(), QString::fromUtf8(c.urlQuery));
    EXPECT_EQ(route["path_query"].toString(), QString::fromUtf8(c.pathQuery));
    EXPECT_EQ(route["query_all"].toString(), QString::fromUtf8(c.queryAll));
    EXPECT_EQ(route["query_map"].toMap(), c.queryMap);
    EXPECT_EQ(QUrl(route["url"].toString()), QUrl(QString::fromUtf8(c.url)));
}

// In the first row query_all is "code=600000&chart=kline&cycle=39", the query and then the
// fragment joined by "&". In the second row the empty query leaves path_query as "/" with no "?",
// and query_all holds the fragment alone.
INSTANTIATE_TEST_SUITE_P(
    Routes, HRouteTable,
    ::testing::Values(
        // A current-view route with parameters in both query and fragment.
        RouteCase{"app://curview/?code=600000#chart=kline&cycle=39", "app", "curview", -1, "/", "code=600000",
                  "chart=kline&cycle=39", "app://curview/#chart=kline&cycle=39", "/?code=600000",
                  "code=600000&chart=kline&cycle=39",
                  QVariantMap{{"code", "600000"}, {"chart", "kline"}, {"cycle", "39"}}},
        // Empty query, parameters in the fragment only.
        RouteCase{"app://curview/?#chart=mline", "app", "curview", -1, "/", "", "chart=mline",
                  "app://curview/#chart=mline", "/", "chart=mline", QVariantMap{{"chart", "mline"}}},
        // A view route: non-ASCII values decoded, an embedded URL keeps its
        // encoded delimiters so it stays one value.
        RouteCase{"app://qml/qml/MQView.qml?formula_group_name=%E5%9D%87%E7%BA%BF&url=http%3A%2F%2Fa.cn%2Fp%3Fx%3D1%26y%3D2",
                  "app", "qml", -1, "/qml/MQView.qml",
                  "formula_group_name=均线&url=http%3A%2F%2Fa.cn%2Fp%3Fx%3D1%26y%3D2", "",
                  "app://qml/qml/MQView.qml",
                  "/qml/MQView.qml?formula_group_name=均线&url=http%3A%2F%2Fa.cn%2Fp%3Fx%3D1%26y%3D2",
                  "formula_group_name=均线&url=http%3A%2F%2Fa.cn%2Fp%3Fx%3D1%26y%3D2",
                  QVariantMap{{"formula_group_name", "均线"}, {"url", "http%3A%2F%2Fa.cn%2Fp%3Fx%3D1%26y%3D2"}}},
        // A web URL with a port, a decoded path, a repeated key (last wins)
        // and a fragment item without "=".
        RouteCase{"http://example.com:8080/a%20b/c?x=1&x=2#top", "http", "example.com", 8080, "/a b/c", "x=1&x=2",
                  "top", "http://example.com:8080/a b/c#top", "/a b/c?x=1&x=2", "x=1&x=2&top",
                  QVariantMap{{"x", "2"}, {"top", ""}}},
        // A bare special-view route.
        RouteCase{"app://findview", "app", "findview", -1, "", "", "", "app://findview", "", "", QVariantMap{}}));

// The unclosed IPv6 bracket makes the URL invalid; getRoute then gives an empty host and an empty
// query_map instead of failing.
TEST(HRoute, MalformedUrlGivesEmptyParts) {
    const QVariantMap route = HRoute().getRoute("http://[::1");
    EXPECT_EQ(route["host"].toString(), "");
    EXPECT_EQ(route["query_map"].toMap(), QVariantMap());
}

}  // namespace
