import QtQuick 2.15
import QFlowListView 1.0
import QPageModelSorter 1.0

// The tick-by-tick trades of the security view's security, painted by a
// QFlowListView over one page of the tick model (source, a QDetailedModel):
// style 1 is the one-column list under the price board, style 0 the full
// view of four column groups. The page follows the newest trade until the
// user scrolls back, and follows again once scrolled to the end.
Item {
    id: tickList

    property var source: null
    property int style: 1
    property int rowHeight: 25
    // True while the page shows the newest trade.
    property bool following: true
    readonly property alias startIndex: sorter.startIndex
    readonly property alias selectIndex: sorter.selectIndex

    function rowCount() {
        return source ? source.rowCount() : 0
    }

    function lastStart() {
        return Math.max(0, rowCount() - view.rowsPerPage())
    }

    // Re-reads the page after new trades or a new size.
    function refresh() {
        sorter.pageSize = view.rowsPerPage()
        if (following || sorter.startIndex > lastStart())
            sorter.startIndex = lastStart()
        view.update()
    }

    function scrollTo(start) {
        var last = lastStart()
        var s = Math.max(0, Math.min(Math.round(start), last))
        sorter.pageSize = view.rowsPerPage()
        sorter.startIndex = s
        following = s >= last
        view.update()
    }

    function scrollBy(rows) {
        scrollTo(sorter.startIndex + rows)
    }

    function select(index) {
        sorter.selectIndex = index
        view.update()
    }

    // PageUp/PageDown page through the day, Home and End go to its first and
    // newest trades. Answers whether the key was taken.
    function handleKey(key) {
        switch (key) {
        case Qt.Key_PageUp:
            scrollBy(-view.rowsPerPage())
            return true
        case Qt.Key_PageDown:
            scrollBy(view.rowsPerPage())
            return true
        case Qt.Key_Home:
            scrollTo(0)
            return true
        case Qt.Key_End:
            scrollTo(rowCount())
            return true
        }
        return false
    }

    QPageModelSorter {
        id: sorter
        sourceModel: tickList.source
    }

    QFlowListView {
        id: view
        objectName: "flowListView"
        anchors.fill: parent
        Component.onCompleted: {
            setModel(sorter)
            setStyle(tickList.style)
            setRowHeight(tickList.rowHeight)
            tickList.refresh()
        }
        onWidthChanged: tickList.refresh()
        onHeightChanged: tickList.refresh()
        onVisibleChanged: if (visible) tickList.refresh()
    }

    Connections {
        target: tickList.source
        ignoreUnknownSignals: true
        function onDataUpdated(n) {
            // A list that starts anew (a new security or day) is followed again.
            if (n === 0)
                tickList.following = true
            tickList.refresh()
        }
        function onModelReset() {
            tickList.following = true
            tickList.refresh()
        }
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton
        onClicked: {
            var index = view.indexAt(mouse.x, mouse.y)
            if (index >= 0)
                tickList.select(index)
        }
        onWheel: {
            var notches = wheel.angleDelta.y / 120
            var step = tickList.style === 0 ? view.rowsPerGroup() : 3
            tickList.scrollBy(-Math.round(notches * step))
        }
    }
}
