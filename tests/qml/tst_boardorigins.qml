import QtQuick 2.15
import QtTest 1.2
import HRoute 1.0
import "qrc:/qml/js/BoardOrigins.js" as BoardOrigins
import "qrc:/qml/js/SecurityWalk.js" as SecurityWalk
import "qrc:/qml/js/MultiStock.js" as MultiStock
import "qrc:/qml/js/Router.js" as Router

// The boards a security view was opened from, the walk through a board, a
// watch-list group or the main indices, and the multi-stock view's page:
// pure functions on plain values.
TestCase {
    name: "BoardOrigins"

    HRoute { id: hroute }

    // A board as the quote table model describes it: block 1102 by change
    // rate, highest first, the second page of 20 rows, 29 fields.
    readonly property string board: '{"version":1,"type_":0,"peroid_":30,"codes_":[],"block_":1102,"category_":0,'
        + '"page_":{"no":20,"length":20},"sort_":{"field":34,"order":0},"option_":4,"time_":0,'
        + '"market_field_":[0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,33,34,35,37,38,39,41,42,43,58,1001,1002,1003,1015],'
        + '"user_data_":140234567890123}'

    function test_registerAndReadBack() {
        var first = BoardOrigins.register(board)
        verify(first >= 1, "ids start at 1")
        compare(BoardOrigins.register(board), first, "the same text keeps its id")
        var other = BoardOrigins.register('{"codes_":[{"code":"600000","market":1}],"option_":12}')
        verify(other !== first)
        compare(BoardOrigins.text(first), board)
        compare(BoardOrigins.text(String(first)), board, "the id as a route gives it")
        compare(BoardOrigins.register(""), 0)
        compare(BoardOrigins.register(undefined), 0)
        compare(BoardOrigins.register({}), 0)
    }

    function test_unknownIdsReadAsNoText_data() {
        return [
            { tag: "zero", id: 0 }, { tag: "negative", id: -1 }, { tag: "beyond", id: 100000 },
            { tag: "fraction", id: 1.5 }, { tag: "text", id: "abc" }, { tag: "undefined", id: undefined }
        ]
    }

    function test_unknownIdsReadAsNoText(data) {
        compare(BoardOrigins.text(data.id), "")
    }

    // The route a board hands the security view carries the id in the fragment.
    function test_originTravelsInTheSecurityViewsRoute() {
        var id = BoardOrigins.register(board)
        var query = { "code": "600000", "market": 1, "name": "浦发银行" }
        query[BoardOrigins.QUERY_KEY] = id
        var route = hroute.getRoute(Router.mqViewUrl(query))
        compare(route.query_map.origin, String(id))
        compare(BoardOrigins.text(route.query_map[BoardOrigins.QUERY_KEY]), board)
    }

    function test_listText_data() {
        return [
            { tag: "the whole board for the walk", text: board, first: 0, length: 9999,
              fields: [0, 34], page: { "no": 0, "length": 9999 }, sort: { "field": 34, "order": 0 } },
            { tag: "a page of nine from a row", text: board, first: 27, length: 9,
              fields: [0, 34], page: { "no": 27, "length": 9 }, sort: { "field": 34, "order": 0 } },
            { tag: "sorted by code", text: '{"block_":1101,"sort_":{"field":1,"order":1}}', first: 0, length: 9,
              fields: [0, 1], page: { "no": 0, "length": 9 }, sort: { "field": 1, "order": 1 } },
            { tag: "no sort order", text: '{"block_":1101,"sort_":{"field":34,"order":2}}', first: 0, length: 9,
              fields: [0], page: { "no": 0, "length": 9 }, sort: { "field": 34, "order": 2 } },
            { tag: "no sort at all", text: '{"codes_":[{"code":"600000","market":1}]}', first: 0, length: 9,
              fields: [0], page: { "no": 0, "length": 9 } },
            { tag: "a negative row starts at the top", text: board, first: -3, length: 9,
              fields: [0, 34], page: { "no": 0, "length": 9 }, sort: { "field": 34, "order": 0 } }
        ]
    }

    function test_listText(data) {
        var edited = JSON.parse(BoardOrigins.listText(data.text, data.first, data.length))
        compare(edited.market_field_, data.fields)
        compare(edited.page_, data.page)
        if (data.sort !== undefined)
            compare(edited.sort_, data.sort, "the board's order is kept")
        var source = JSON.parse(data.text)
        for (var key in source) {
            if (key !== "market_field_" && key !== "page_")
                compare(JSON.stringify(edited[key]), JSON.stringify(source[key]), key + " passes through")
        }
    }

    function test_listTextRefusesWhatIsNoObject_data() {
        return [
            { tag: "empty", text: "" }, { tag: "broken", text: '{"block_":' }, { tag: "array", text: "[1,2]" },
            { tag: "null", text: "null" }, { tag: "number", text: "7" }
        ]
    }

    function test_listTextRefusesWhatIsNoObject(data) {
        compare(BoardOrigins.listText(data.text, 0, 9), "")
    }

    function test_pageFirst() {
        compare(BoardOrigins.pageFirst(board), 20)
        compare(BoardOrigins.pageFirst('{"block_":1101}'), 0)
        compare(BoardOrigins.pageFirst("not json"), 0)
    }

    readonly property var watchList: ({
        "code": 0, "msg": "",
        "result": [
            { "group_id": "g1", "group_name": "自选", "codes": [{ "code": "600000", "market_id": "1" },
                                                                 { "code": "000001", "market_id": "2" }] },
            { "group_id": "g2", "group_name": "观察", "codes": [{ "code": "600519", "market_id": "1" },
                                                                 { "code": "000001", "market_id": "2" },
                                                                 { "code": "300750", "market_id": "2" }] },
            { "group_id": "g3", "group_name": "坏", "codes": [{ "code": "600036", "market_id": "x" }] }
        ]
    })

    function test_groupOf_data() {
        return [
            { tag: "first group", code: "600000", market: 1,
              expected: [{ "code": "600000", "market": 1 }, { "code": "000001", "market": 2 }] },
            { tag: "the first group that holds it", code: "000001", market: 2,
              expected: [{ "code": "600000", "market": 1 }, { "code": "000001", "market": 2 }] },
            { tag: "second group", code: "300750", market: 2,
              expected: [{ "code": "600519", "market": 1 }, { "code": "000001", "market": 2 },
                         { "code": "300750", "market": 2 }] },
            { tag: "market as text", code: "300750", market: "2",
              expected: [{ "code": "600519", "market": 1 }, { "code": "000001", "market": 2 },
                         { "code": "300750", "market": 2 }] },
            { tag: "same code, other market", code: "600000", market: 2, expected: [] },
            { tag: "a market that is no number is market 0", code: "600036", market: 0,
              expected: [{ "code": "600036", "market": 0 }] },
            { tag: "in no group", code: "688981", market: 1, expected: [] }
        ]
    }

    function test_groupOf(data) {
        compare(JSON.stringify(SecurityWalk.groupOf(watchList, data.code, data.market)), JSON.stringify(data.expected))
    }

    function test_groupOfBadDocuments() {
        compare(SecurityWalk.groupOf(null, "600000", 1), [])
        compare(SecurityWalk.groupOf({}, "600000", 1), [])
        compare(SecurityWalk.groupOf({ "result": "x" }, "600000", 1), [])
        compare(SecurityWalk.groupOf({ "result": [null, { "codes": null }] }, "600000", 1), [])
    }

    readonly property var three: [{ "code": "A", "market": 1 }, { "code": "B", "market": 2 }, { "code": "C", "market": 1 }]

    function test_stepFrom_data() {
        return [
            { tag: "next", code: "A", market: 1, step: 1, expected: "B" },
            { tag: "previous", code: "B", market: 2, step: -1, expected: "A" },
            { tag: "wraps at the end", code: "C", market: 1, step: 1, expected: "A" },
            { tag: "wraps at the start", code: "A", market: 1, step: -1, expected: "C" },
            { tag: "market as text", code: "B", market: "2", step: 1, expected: "C" },
            { tag: "not in the list: the first", code: "B", market: 1, step: 1, expected: "A" },
            { tag: "not in the list going back: the first", code: "Z", market: 1, step: -1, expected: "A" }
        ]
    }

    function test_stepFrom(data) {
        compare(SecurityWalk.stepFrom(three, data.code, data.market, data.step).code, data.expected)
    }

    function test_stepFromEmptyAndSingle() {
        compare(SecurityWalk.stepFrom([], "A", 1, 1), null)
        compare(SecurityWalk.stepFrom(null, "A", 1, 1), null)
        compare(SecurityWalk.stepFrom([{ "code": "A", "market": 1 }], "A", 1, 1).code, "A")
    }

    function test_figures_data() {
        return [
            { tag: "rise", close: 10.5, pre: 10, rate: 0.05, decimals: 2, expected: { price: "10.50", rate: "+5.00%", tone: "rise" } },
            { tag: "fall", close: 9.512, pre: 10, rate: -0.0488, decimals: 3, expected: { price: "9.512", rate: "-4.88%", tone: "fall" } },
            { tag: "flat", close: 10, pre: 10, rate: 0, decimals: 2, expected: { price: "10.00", rate: "0.00%", tone: "flat" } },
            { tag: "no snapshot yet", close: 0, pre: 0, rate: 0, decimals: 0, expected: { price: "-", rate: "-", tone: "flat" } },
            { tag: "no previous close", close: 10, pre: 0, rate: 0, decimals: 0, expected: { price: "10.00", rate: "0.00%", tone: "flat" } },
            { tag: "rate not a number", close: 10.5, pre: 10, rate: NaN, decimals: 2, expected: { price: "10.50", rate: "-", tone: "rise" } }
        ]
    }

    function test_figures(data) {
        compare(JSON.stringify(MultiStock.figures(data.close, data.pre, data.rate, data.decimals)),
                JSON.stringify(data.expected))
    }

    function test_tilesAreAPageWithTheChartKind() {
        var list = []
        for (var i = 0; i < 12; ++i)
            list.push({ "code": "60000" + i, "market": 1, "name": "N" + i })
        var tiles = MultiStock.tiles(list, "kline", 39)
        compare(tiles.length, 9)
        compare(tiles[8].code, "600008")
        compare(tiles[0].kind, "kline")
        compare(tiles[0].cycle, 39)
        compare(MultiStock.tiles([{ "code": "1A0001", "market": 1 }], "mline", 33)[0].name, "")
        compare(MultiStock.tiles(undefined, "mline", 33), [])
    }

    function test_moved_data() {
        return [
            { tag: "right", index: 0, dx: 1, dy: 0, count: 9, expected: 1 },
            { tag: "down a row", index: 1, dx: 0, dy: 1, count: 9, expected: 4 },
            { tag: "up from the top stays", index: 1, dx: 0, dy: -1, count: 9, expected: 1 },
            { tag: "down where a short page has no tile stays", index: 2, dx: 0, dy: 1, count: 4, expected: 2 },
            { tag: "down to the short row", index: 0, dx: 0, dy: 1, count: 4, expected: 3 },
            { tag: "right along the row", index: 2, dx: 1, dy: 0, count: 9, expected: 3 },
            { tag: "left at the start", index: 0, dx: -1, dy: 0, count: 9, expected: 0 },
            { tag: "no tiles", index: 0, dx: 1, dy: 0, count: 0, expected: -1 }
        ]
    }

    function test_moved(data) {
        compare(MultiStock.moved(data.index, data.dx, data.dy, data.count), data.expected)
    }
}
