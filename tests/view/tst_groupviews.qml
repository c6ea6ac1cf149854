import QtQuick 2.15
import QtTest 1.2
import HFileIO 1.0
import QCloudStockService 1.0
import QStockPoolService 1.0

// The stock pool and the cloud stock results against the simulated
// exchange: groups as tabs, the chosen group as a live table, a view query
// choosing a group by its text id, and the results renamed and deleted from
// the view and from its management dialog.
Item {
    id: root
    width: 1280
    height: 800

TestCase {
    id: testCase
    name: "GroupViews"
    when: windowShown

    property var view: null

    HFileIO { id: files }
    QCloudStockService { id: cloudStock }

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

    function open(file, query) {
        var component = Qt.createComponent("qrc:/qml/" + file)
        verify(component.status === Component.Ready, component.errorString())
        view = createTemporaryObject(component, root, { width: root.width, height: root.height })
        verify(view !== null)
        view.forceActiveFocus()
        view.setQuery(query)
        return view
    }

    function codesShown(table) {
        var codes = []
        for (var r = 0; r < table.rows; ++r)
            codes.push(table.model.getRowColumnData(r, 1))
        return codes.join(",")
    }

    function cleanup() {
        for (var groups = cloudStock.getGroups(); groups.length > 0; groups = cloudStock.getGroups())
            cloudStock.removeGroup(groups[0].group_id)
    }

    function test_stockPoolGroupsAreLiveTables() {
        verify(files.writedFileDefaultPath("StockPool.json", JSON.stringify({ "code": "0000", "msg": "success",
            "result": [{ "group_id": "11", "group_name": "金股", "codes": [{ "code": "600000", "market_id": "1" },
                                                                           { "code": "000001", "market_id": "2" }] },
                       { "group_id": "12", "group_name": "潜力", "codes": [{ "code": "601398", "market_id": "1" }] }] })))
        open("StockPoolView.qml", { "group_id": "12" })
        var table = view.table
        compare(view.groupIndex, 1)
        tryVerify(function () { return codesShown(table) === "601398" }, 15000, "the group named by the query")
        tryVerify(function () { return table.model.getRowColumnData(0, 3) !== "-" }, 15000, "a live price")
        compare(findChild(view, "groupTab0").children[0].text, "金股 (2)")
        mouseClick(findChild(view, "groupTab0"))
        tryVerify(function () { return table.rows === 2 && codesShown(table).indexOf("600000") >= 0 }, 15000)
    }

    function test_cloudStockResultsAreLiveAndEditable() {
        cloudStock.addGroup("26/12/13 10:00:00", "26/12/13 10:00:00", [{ "code": "600000", "market_id": "1" }])
        open("CloudStockView.qml", {})
        var table = view.table
        tryVerify(function () { return codesShown(table) === "600000" }, 15000)

        // A new result arrives as the first tab, and the view follows it.
        cloudStock.addGroup("26/12/13 10:05:00", "26/12/13 10:05:00", [{ "code": "000001", "market_id": "2" },
                                                                         { "code": "601398", "market_id": "1" }])
        compare(view.groups.length, 2)
        compare(view.groupIndex, 1, "the shown group keeps its tab")
        tryVerify(function () { return findChild(view, "groupTab1").x > 0 }, 5000, "the tabs laid out")
        mouseClick(findChild(view, "groupTab0"))
        tryVerify(function () { return table.rows === 2 }, 15000)

        cloudStock.editGroup("26/12/13 10:05:00", "MACD金叉")
        compare(findChild(view, "groupTab0").children[0].text, "MACD金叉 (2)")

        // The management dialog lists the groups and deletes one.
        view.editor.open()
        tryVerify(function () { return view.editor.opened })
        var list = findChild(view.editor.contentItem, "cloudStockEditList")
        compare(list.count, 2)
        var deleteFirst = findChild(list, "deleteGroup0")
        verify(deleteFirst !== null)
        mouseClick(deleteFirst)
        compare(cloudStock.getGroups().length, 1)
        compare(cloudStock.getGroups()[0].group_id, "26/12/13 10:00:00")
        compare(list.count, 1)
        view.editor.close()
        compare(view.groups.length, 1)
        tryVerify(function () { return codesShown(table) === "600000" }, 15000)
        var saved = JSON.parse(files.readFileDefaultPath("DorivIrude.json"))
        compare(saved.result.length, 1)
    }

    function test_withoutThePickingToolTheUserIsTold() {
        open("CloudStockView.qml", {})
        mouseClick(findChild(view, "pickButton"))
        tryVerify(function () { return view.notice.opened }, 5000)
        compare(view.notice.text, "未找到选股工具，请重新安装本程序")
    }
}
}
