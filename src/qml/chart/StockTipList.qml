import QtQuick 2.15
import MQModel 1.0
import QStockTipModel 1.0
import QStockTipView 1.0
import "../theme"

// A live list of stock tips painted by a QStockTipView: the tips of one
// security (code and market set) or, with wholeMarket, of the whole market
// while no code is set (without it an empty code lists nothing). It
// follows the newest tip unless the user scrolled back or clicked a row.
// Click selects a row; double-click asks to open the row's security.
Item {
    id: tipList

    property string code: ""
    property int market: 0
    property bool wholeMarket: false
    property int style: 1
    property int rowHeight: 25
    property int pageSize: 200
    property bool following: true
    // A caption row above the list when not empty.
    property string title: ""
    readonly property alias count: tipModel.count
    readonly property alias model: tipModel

    // The security of a double-clicked row: {code, market, name}.
    signal openSecurity(var query)

    function subscribe() {
        hub.cancelStockTip()
        tipModel.clearData()
        following = true
        if (code.length > 0)
            hub.getStockTipData(code, market, pageSize)
        else if (wholeMarket)
            hub.getStockTipData(0, pageSize)
    }

    function lastFirst() {
        return Math.max(0, tipModel.count - view.rowsPerPage())
    }

    function refresh() {
        if (following || view.getFirstIndex() > lastFirst())
            view.setFirstIndex(lastFirst())
        view.update()
    }

    function scrollTo(first) {
        var last = lastFirst()
        var f = Math.max(0, Math.min(Math.round(first), last))
        view.setFirstIndex(f)
        following = f >= last
        view.update()
    }

    // PageUp/PageDown page through the tips, Home and End go to the first
    // and newest. Answers whether the key was taken.
    function handleKey(key) {
        switch (key) {
        case Qt.Key_PageUp:
            scrollTo(view.getFirstIndex() - view.rowsPerPage())
            return true
        case Qt.Key_PageDown:
            scrollTo(view.getFirstIndex() + view.rowsPerPage())
            return true
        case Qt.Key_Home:
            scrollTo(0)
            return true
        case Qt.Key_End:
            scrollTo(tipModel.count)
            return true
        }
        return false
    }

    function itemAt(index) {
        return { code: String(tipModel.getItem(index, tipModel.getRole("code"))),
                 market: Number(tipModel.getItem(index, tipModel.getRole("market"))),
                 name: String(tipModel.getItem(index, tipModel.getRole("name"))) }
    }

    // Code and market change together: one subscription for both.
    onCodeChanged: Qt.callLater(subscribe)
    onMarketChanged: Qt.callLater(subscribe)
    onWholeMarketChanged: Qt.callLater(subscribe)
    Component.onCompleted: {
        tipModel.bindDataSignal(hub)
        Qt.callLater(subscribe)
    }

    MQModel { id: hub }
    QStockTipModel {
        id: tipModel
        onDataUpdated: tipList.refresh()
    }

    Rectangle {
        id: caption
        visible: tipList.title.length > 0
        width: parent.width
        height: visible ? 22 : 0
        color: Theme.panelRaised
        Text {
            x: 6
            anchors.verticalCenter: parent.verticalCenter
            text: tipList.title
            color: Theme.textDim
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSmall
        }
    }

    QStockTipView {
        id: view
        objectName: "stockTipView"
        anchors.top: caption.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        Component.onCompleted: {
            setModel(tipModel)
            setStyle(tipList.style)
            setRowHeight(tipList.rowHeight)
        }
        onWidthChanged: tipList.refresh()
        onHeightChanged: tipList.refresh()
    }

    MouseArea {
        anchors.fill: view
        // A click holds the list where it is, so new tips do not move
        // another row under the pointer before a double-click; scrolling to
        // the end follows again.
        onClicked: {
            var index = view.indexAt(mouse.x, mouse.y)
            if (index < 0)
                return
            tipList.following = false
            tipModel.selectIndex = index
        }
        onDoubleClicked: {
            var index = view.indexAt(mouse.x, mouse.y)
            if (index < 0)
                return
            tipModel.selectIndex = index
            var item = tipList.itemAt(index)
            if (item.code.length > 0)
                tipList.openSecurity(item)
        }
        onWheel: {
            var notches = wheel.angleDelta.y / 120
            var step = tipList.style === 0 ? view.rowsPerPage() / 4 : 3
            tipList.scrollTo(view.getFirstIndex() - Math.round(notches * step))
        }
    }
}
