import QtQuick 2.15
import QtTest 1.2
import "qrc:/qml/js/QuoteTable.js" as QuoteTable
import "qrc:/qml/js/Database.js" as Sql

// The quote tables' pure rules: header clicks, rows that fit, the page of a
// board's request description, the selection at the page's edges, and the
// board every board quick command lands on.
TestCase {
    name: "QuoteTable"

    function test_nextSort_data() {
        return [
            { tag: "a new column starts largest first", sort: { field: 34, order: 0 }, field: 11,
              expected: { field: 11, order: 0 } },
            { tag: "the same column again reverses", sort: { field: 34, order: 0 }, field: 34,
              expected: { field: 34, order: 1 } },
            { tag: "and again reverses back", sort: { field: 34, order: 1 }, field: 34,
              expected: { field: 34, order: 0 } },
            { tag: "codes start smallest first", sort: { field: 34, order: 0 }, field: 1,
              expected: { field: 1, order: 1 } },
            { tag: "a column without a sort field changes nothing", sort: { field: 34, order: 1 }, field: -1,
              expected: { field: 34, order: 1 } },
            { tag: "from no sort", sort: { field: -1, order: 0 }, field: 8, expected: { field: 8, order: 0 } }
        ]
    }

    function test_nextSort(data) {
        compare(QuoteTable.nextSort(data.sort, data.field), data.expected)
    }

    function test_sortMark() {
        compare(QuoteTable.sortMark(34, { field: 34, order: 0 }), "↓")
        compare(QuoteTable.sortMark(34, { field: 34, order: 1 }), "↑")
        compare(QuoteTable.sortMark(11, { field: 34, order: 0 }), "")
        compare(QuoteTable.sortMark(-1, { field: -1, order: 0 }), "")
    }

    function test_rowsThatFit_data() {
        return [
            { tag: "exact", height: 26 * 20, expected: 20 },
            { tag: "a partial row does not count", height: 26 * 20 + 25, expected: 20 },
            { tag: "never below one", height: 3, expected: 1 },
            { tag: "negative height", height: -40, expected: 1 }
        ]
    }

    function test_rowsThatFit(data) {
        compare(QuoteTable.rowsThatFit(data.height), data.expected)
    }

    readonly property string ctx: JSON.stringify({ "version": 1, "type_": 0, "peroid_": 30, "block_": 1101,
                                                   "page_": { "no": 40, "length": 20 },
                                                   "sort_": { "field": 34, "order": 0 }, "option_": 4 })

    function test_withPage_data() {
        return [
            { tag: "moves the page and keeps the rest", first: 43, length: 20, expected: { no: 43, length: 20 } },
            { tag: "a new length", first: 40, length: 31, expected: { no: 40, length: 31 } },
            { tag: "length 0 keeps the length", first: 10, length: 0, expected: { no: 10, length: 20 } },
            { tag: "not above the first row", first: -5, length: 20, expected: { no: 0, length: 20 } }
        ]
    }

    function test_withPage(data) {
        var text = QuoteTable.withPage(ctx, data.first, data.length)
        compare(QuoteTable.pageOf(text), data.expected)
        var parsed = JSON.parse(text)
        compare(parsed.block_, 1101)
        compare(parsed.sort_.field, 34)
    }

    function test_withPage_refusesWhatIsNoDescription() {
        compare(QuoteTable.withPage("", 0, 10), "")
        compare(QuoteTable.withPage("not json", 0, 10), "")
        compare(QuoteTable.withPage("null", 0, 10), "")
        compare(QuoteTable.pageOf("garbage"), { no: 0, length: 0 })
    }

    function test_moveSelection_data() {
        return [
            { tag: "inside the page", row: 3, step: 1, rows: 20, expected: { row: 4, scroll: 0 } },
            { tag: "down past the last row scrolls", row: 19, step: 1, rows: 20, expected: { row: 19, scroll: 1 } },
            { tag: "up past the first row scrolls", row: 0, step: -1, rows: 20, expected: { row: 0, scroll: -1 } },
            { tag: "an empty table", row: 0, step: 1, rows: 0, expected: { row: -1, scroll: 0 } }
        ]
    }

    function test_moveSelection(data) {
        compare(QuoteTable.moveSelection(data.row, data.step, data.rows), data.expected)
    }

    // Every board a quick command opens has its own tab.
    function test_quickCommandBoardsHaveTabs() {
        var rows = Sql.quickCommands()
        var boards = 0
        for (var i = 0; i < rows.length; ++i) {
            var m = /block=(\d+)/.exec(rows[i][3])
            if (m === null)
                continue
            boards += 1
            verify(QuoteTable.boardIndex(m[1]) >= 0, rows[i][0] + " " + rows[i][1] + " opens block " + m[1])
        }
        verify(boards >= 34, "board quick commands found: " + boards)
    }

    function test_headerAlignment_data() {
        return [
            { tag: "row number", title: "序号", expected: "center" },
            { tag: "code", title: "代码", expected: "left" },
            { tag: "name", title: "名称", expected: "left" },
            { tag: "price", title: "最新", expected: "right" },
            { tag: "amount", title: "成交额", expected: "right" }
        ]
    }

    function test_headerAlignment(data) {
        compare(QuoteTable.headerAlignment(data.title), data.expected)
    }

    function test_boardName() {
        compare(QuoteTable.boardName(1102), "上证A股")
        compare(QuoteTable.boardName(1124), "科创板")
        compare(QuoteTable.boardName(999), "板块999")
    }
}
