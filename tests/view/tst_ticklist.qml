import QtQuick 2.15
import QtTest 1.2
import HFileIO 1.0
import "qrc:/qml/js/Database.js" as Sql

// The security view's tick lists and the movers list with the simulated
// exchange running: the side list follows the newest trade until the user
// scrolls back, "01" opens the full view that pages with the keys, and the
// movers list fills and opens a security on double-click.
Item {
    id: root
    width: 1280
    height: 800

TestCase {
    id: testCase
    name: "TickList"
    when: windowShown

    HFileIO { id: files }

    SignalSpy {
        id: openSpy
        signalName: "changeToMQView"
    }

    function findChild(item, objectName) {
        if (!item)
            return null
        if (item.objectName === objectName)
            return item
        for (var i = 0; item.children && i < item.children.length; ++i) {
            var found = findChild(item.children[i], objectName)
            if (found)
                return found
        }
        return null
    }

    function initTestCase() {
        Sql.dbInit()
        files.writedFileDefaultPath("formula_map.json", "")
        files.writedFileDefaultPath("superposition.json", "")
    }

    function openView() {
        var component = Qt.createComponent("qrc:/qml/MQView.qml")
        verify(component.status === Component.Ready, component.errorString())
        var view = createTemporaryObject(component, root, { width: root.width, height: root.height })
        view.forceActiveFocus()
        view.setQuery({ code: "600000", market: 1, name: "浦发银行", chart: "mline" })
        return view
    }

    function test_sideListFollowsTheNewestTradeUntilScrolledBack() {
        var view = openView()
        var side = findChild(view, "sideTicks")
        verify(side !== null)
        var painter = findChild(side, "flowListView")
        tryVerify(function () { return side.rowCount() > 60 }, 15000, "the day's trades arrived")
        var page = painter.rowsPerPage()
        verify(page > 5, "rows shown: " + page)
        tryVerify(function () { return side.startIndex === side.rowCount() - page })
        verify(side.following)

        mouseWheel(side, 50, 50, 0, 120)
        verify(!side.following)
        var held = side.startIndex
        compare(held, side.rowCount() - page - 3)
        var count = side.rowCount()
        tryVerify(function () { return side.rowCount() > count }, 60000, "a new trade")
        compare(side.startIndex, held, "a user who scrolled back keeps the rows read")

        mouseWheel(side, 50, 50, 0, -1200)
        verify(side.following)
        compare(side.startIndex, side.rowCount() - page)
        count = side.rowCount()
        tryVerify(function () { return side.rowCount() > count }, 60000, "another trade")
        compare(side.startIndex, side.rowCount() - page, "the newest trade is the last row again")

        mouseClick(side, 50, 5)
        compare(side.selectIndex, side.startIndex)
    }

    function test_fullViewPagesWithTheKeys() {
        var view = openView()
        var full = findChild(view, "detailArea")
        verify(!full.visible)
        view.updateQuery({ chart: "detail" })
        verify(full.visible)
        var painter = findChild(full, "flowListView")
        tryVerify(function () { return full.rowCount() > 3 * painter.rowsPerPage() }, 20000, "several pages of trades")
        var page = painter.rowsPerPage()
        compare(page, painter.rowsPerGroup() * 4)
        compare(full.startIndex, Math.max(0, full.rowCount() - page), "opens at the newest trades")

        keyClick(Qt.Key_Home)
        compare(full.startIndex, 0)
        verify(!full.following)
        keyClick(Qt.Key_PageDown)
        compare(full.startIndex, page)
        keyClick(Qt.Key_PageDown)
        compare(full.startIndex, 2 * page)
        keyClick(Qt.Key_PageUp)
        compare(full.startIndex, page)
        mouseWheel(full, 300, 300, 0, -120)
        compare(full.startIndex, page + painter.rowsPerGroup())
        keyClick(Qt.Key_End)
        verify(full.following)
        compare(full.startIndex, full.rowCount() - page)

        view.updateQuery({ chart: "detail" })
        verify(!full.visible, "01 again closes it")
        view.updateQuery({ chart: "detail" })
        verify(full.visible)
        keyClick(Qt.Key_Escape)
        verify(!full.visible, "Escape closes it")
        keyClick(Qt.Key_Escape)
        verify(!full.visible)
    }

    function test_moversListFillsAndOpensASecurity() {
        var component = Qt.createComponent("qrc:/qml/QMarketHotMonitor.qml")
        verify(component.status === Component.Ready, component.errorString())
        var monitor = createTemporaryObject(component, root, { width: root.width, height: root.height })
        openSpy.target = monitor
        openSpy.clear()
        var tips = findChild(monitor, "hotTips")
        tryVerify(function () { return tips.count > 0 }, 15000, "the market's tips arrived")
        var view = findChild(tips, "stockTipView")
        var first = view.getFirstIndex()
        mouseClick(tips, 20, 25 + 5)
        compare(tips.model.selectIndex, first)
        verify(!tips.following, "a click holds the list for the double-click")
        var held = tips.count
        tryVerify(function () { return tips.count > held }, 60000, "a new tip")
        compare(view.getFirstIndex(), first)
        mouseDoubleClickSequence(tips, 20, 25 + 5)
        compare(openSpy.count, 1)
        var query = openSpy.signalArguments[0][0]
        compare(query.code, String(tips.model.getItem(first, 2)))
        compare(query.market, Number(tips.model.getItem(first, 3)))
        verify(query.code.length > 0)

        // The keys scroll a list longer than a page; the end follows again.
        tryVerify(function () { return tips.count > view.rowsPerPage() }, 15000, "more tips than a page")
        monitor.forceActiveFocus()
        keyClick(Qt.Key_Home)
        compare(view.getFirstIndex(), 0)
        verify(!tips.following)
        keyClick(Qt.Key_PageDown)
        compare(view.getFirstIndex(), Math.min(view.rowsPerPage(), tips.count - view.rowsPerPage()))
        keyClick(Qt.Key_End)
        verify(tips.following)
        compare(view.getFirstIndex(), tips.count - view.rowsPerPage())
    }
}
}
