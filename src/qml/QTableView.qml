import QtQuick 2.15
import QtQuick.Controls 2.15
import TableModel 1.0
import QTableModelProxy 1.0
import QTableBodyView 1.0
import "theme"
import "js/QuoteTable.js" as QuoteTable
import "js/BoardOrigins.js" as BoardOrigins

// A live quote table over one TableModel: the first `fixedColumns` columns
// stay while the others scroll sideways. The owner says what to subscribe
// through `subscriber(model, field, order, rows)`; the table keeps the sort,
// the page length (as many rows as fit) and the selection, and turns keys,
// the wheel and header clicks into the model's paging and sort calls.
FocusScope {
    id: table

    property int mode: QuoteTable.MODE_BOARD
    property int fixedColumns: 2
    // function (model, field, order, rows): one of the model's subscribe calls.
    property var subscriber: null
    property var sort: ({ "field": QuoteTable.FIELD_NONE, "order": QuoteTable.ORDER_DOWN })
    property int selectedRow: 0
    property int hoverRow: -1
    property bool sortable: true
    property bool horizontalScroll: true
    // Widen every column alike so the columns fill the width (lists that
    // show all their columns); a narrow list shrinks them to 70 % at most.
    property bool stretch: false
    // Show the selected row only while the table has the keyboard (screens
    // of several lists show one selection, not one per list).
    property bool selectionFollowsFocus: false
    readonly property alias model: tableModel
    readonly property int rows: tableModel.fixedRow.length
    readonly property int pageRows: QuoteTable.rowsThatFit(bodyArea.height)
    // The rows the body marks: the selection while it shows, the hovered
    // row unless it is the selected one.
    readonly property int markedRow: selectedRow >= 0 && selectedRow < rows
                                     && (!selectionFollowsFocus || activeFocus) ? selectedRow : -1
    readonly property int markedHoverRow: hoverRow !== selectedRow ? hoverRow : -1
    property bool subscribed: false
    // Bumped when the header (mode) is rebuilt, so header cells re-read it.
    property int headerVersion: 0

    // Return, Enter or a double-click on a row; `info` is the security view's
    // query for it (code, market, name, type and the board's origin).
    signal rowActivated(int row, var info)
    // A right-click on a row (coordinates in the table); `info` as above.
    signal rowMenuRequested(int row, var info, real x, real y)

    // Builds the header for `mode` and subscribes afresh with `sortField`
    // and `sortOrder` from the first page.
    function start(sortField, sortOrder) {
        tableModel.initHeader(mode)
        tableModel.setFixedColumn(fixedColumns)
        headerVersion += 1
        sort = { "field": sortField === undefined ? QuoteTable.FIELD_NONE : sortField,
                 "order": sortOrder === undefined ? QuoteTable.ORDER_DOWN : sortOrder }
        selectedRow = 0
        resubscribe()
    }

    function resubscribe() {
        if (typeof subscriber !== "function")
            return
        subscriber(tableModel, sort.field, sort.order, pageRows)
        subscribed = true
        refreshColumns()
    }

    function refreshColumns() {
        headFixed.updateShow()
        headScroll.updateShow()
        bodyFixed.updateShow()
        bodyScroll.updateShow()
        fixedView.columnWidths = columnWidthsOf(0, fixedColumns)
        scrollBody.columnWidths = columnWidthsOf(fixedColumns, tableModel.columnCount())
    }

    function sortByColumn(column) {
        if (!sortable)
            return
        var next = QuoteTable.nextSort(sort, tableModel.getSortField(column))
        if (next === sort)
            return
        sort = next
        selectedRow = 0
        resubscribe()
    }

    function scrollRows(delta) {
        if (delta === 0 || !subscribed)
            return
        var page = QuoteTable.pageOf(tableModel.getCtx())
        var first = Math.max(0, page.no + delta)
        if (first === page.no)
            return
        var text = QuoteTable.withPage(tableModel.getCtx(), first, pageRows)
        if (text.length > 0)
            tableModel.resubscribe(text)
    }

    function moveSelection(step) {
        var move = QuoteTable.moveSelection(selectedRow, step, rows)
        selectedRow = move.row
        scrollRows(move.scroll)
    }

    function goHome() {
        selectedRow = 0
        var text = QuoteTable.withPage(tableModel.getCtx(), 0, pageRows)
        if (text.length > 0)
            tableModel.resubscribe(text)
    }

    function goEnd() {
        var text = QuoteTable.withPage(tableModel.getCtx(), QuoteTable.LAST_PAGE, pageRows)
        if (text.length > 0)
            tableModel.resubscribe(text)
        selectedRow = pageRows - 1
    }

    // The security of `row` as a security view's query, with the board it
    // came from, so the view's PageUp/PageDown walk this board.
    function queryOf(row) {
        var info = tableModel.getCodeInfo(row)
        if (info === undefined || info === null)
            return null
        var query = { "code": info.code, "market": info.market, "name": info.name, "type": info.type }
        query[BoardOrigins.QUERY_KEY] = BoardOrigins.register(tableModel.getCtx())
        return query
    }

    function activate(row) {
        var query = queryOf(row)
        if (query === null)
            return
        selectedRow = row
        rowActivated(row, query)
    }

    function columnWidthOf(sourceColumn) {
        var w = QuoteTable.columnWidth(tableModel.getHeaderData(sourceColumn))
        if (!stretch)
            return w
        var natural = 0
        for (var c = 0; c < tableModel.columnCount(); ++c)
            natural += QuoteTable.columnWidth(tableModel.getHeaderData(c))
        if (natural <= 0 || width <= 0)
            return w
        // Narrow lists (a side panel) shrink their columns a little rather
        // than cut the last ones off.
        return Math.floor(w * Math.max(0.7, width / natural))
    }

    // The widths of source columns first .. end - 1.
    function columnWidthsOf(first, end) {
        var widths = []
        for (var c = first; c < end; ++c)
            widths.push(columnWidthOf(c))
        return widths
    }

    function headerText(column) {
        var mark = QuoteTable.sortMark(tableModel.getSortField(column), sort)
        return tableModel.getHeaderData(column) + mark
    }

    function fixedWidth() {
        var w = 0
        for (var c = 0; c < fixedColumns; ++c)
            w += columnWidthOf(c)
        return w
    }

    function rowAt(y) {
        var r = Math.floor(y / QuoteTable.ROW_HEIGHT)
        return r >= 0 && r < rows ? r : -1
    }

    // The view only follows the market while it is shown.
    onVisibleChanged: {
        if (!subscribed)
            return
        if (visible)
            tableModel.update()
        else
            tableModel.cancel()
    }
    onPageRowsChanged: resizeTimer.restart()
    onWidthChanged: if (stretch) refreshColumns()
    onRowsChanged: if (selectedRow >= rows) selectedRow = Math.max(0, rows - 1)

    Keys.onPressed: {
        switch (event.key) {
        case Qt.Key_Up: moveSelection(-1); break
        case Qt.Key_Down: moveSelection(1); break
        case Qt.Key_PageUp: tableModel.pageUp(); break
        case Qt.Key_PageDown: tableModel.pageDown(); break
        case Qt.Key_Home: goHome(); break
        case Qt.Key_End: goEnd(); break
        case Qt.Key_Return:
        case Qt.Key_Enter: activate(selectedRow); break
        case Qt.Key_Left: scrollBar.decrease(); break
        case Qt.Key_Right: scrollBar.increase(); break
        default: return
        }
        event.accepted = true
    }

    TableModel { id: tableModel }
    // The window is set before the source, so it is in force from the start.
    QTableModelProxy { id: headFixed; style: 1; startColumn: 0; endColumn: table.fixedColumns - 1; sourceModel: tableModel }
    QTableModelProxy { id: headScroll; style: 1; startColumn: table.fixedColumns; endColumn: 1000; sourceModel: tableModel }
    QTableModelProxy { id: bodyFixed; startColumn: 0; endColumn: table.fixedColumns - 1; sourceModel: tableModel }
    QTableModelProxy { id: bodyScroll; startColumn: table.fixedColumns; endColumn: 1000; sourceModel: tableModel }

    // A new page length is asked for once the size has settled.
    Timer {
        id: resizeTimer
        interval: 150
        onTriggered: {
            if (!table.subscribed)
                return
            var page = QuoteTable.pageOf(tableModel.getCtx())
            if (page.length === table.pageRows)
                return
            var text = QuoteTable.withPage(tableModel.getCtx(), page.no, table.pageRows)
            if (text.length > 0)
                tableModel.resubscribe(text)
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    // Header: fixed part, then the scrolling part moving with the body.
    Rectangle {
        id: headerBar
        width: parent.width
        height: QuoteTable.HEADER_HEIGHT
        color: Theme.panel

        Row {
            id: fixedHeader
            height: parent.height
            Repeater {
                model: headFixed
                delegate: headerCell
            }
        }
        Item {
            x: fixedArea.width
            width: parent.width - x
            height: parent.height
            clip: true
            Row {
                x: -scrollView.contentX
                height: parent.height
                Repeater {
                    model: headScroll
                    delegate: headerCell
                }
            }
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Theme.border
        }
    }

    Component {
        id: headerCell
        Item {
            // Row i of a header proxy stands for source column startColumn + i.
            property int column: index + (parent === fixedHeader ? 0 : table.fixedColumns)
            objectName: "headerCell" + column
            width: table.headerVersion >= 0 ? table.columnWidthOf(column) : 0
            height: QuoteTable.HEADER_HEIGHT
            Text {
                objectName: "headerText" + parent.column
                anchors.fill: parent
                anchors.leftMargin: 4
                anchors.rightMargin: 6
                text: table.headerVersion >= 0 && table.sort ? table.headerText(parent.column) : ""
                color: table.sortable && table.sort.field >= 0 && tableModel.getSortField(parent.column) === table.sort.field
                       ? Theme.accent : tableModel.getHeaderColor(parent.column)
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontNormal
                horizontalAlignment: {
                    switch (QuoteTable.headerAlignment(tableModel.getHeaderData(parent.column))) {
                    case "center": return Text.AlignHCenter
                    case "left": return Text.AlignLeft
                    default: return Text.AlignRight
                    }
                }
                verticalAlignment: Text.AlignVCenter
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: table.sortable && tableModel.getSortField(parent.column) >= 0
                             ? Qt.PointingHandCursor : Qt.ArrowCursor
                onClicked: {
                    table.forceActiveFocus()
                    table.sortByColumn(parent.column)
                }
            }
        }
    }

    Item {
        id: bodyArea
        anchors.top: headerBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: scrollBar.visible ? scrollBar.top : parent.bottom
        clip: true

        // Both parts paint the selected and the hovered row's marks across
        // them; this item says where the selected row's mark is.
        Item {
            objectName: "selectedRowMark"
            visible: table.markedRow >= 0
            y: table.selectedRow * QuoteTable.ROW_HEIGHT
            width: parent.width
            height: QuoteTable.ROW_HEIGHT
        }
        Item {
            id: fixedArea
            width: table.headerVersion >= 0 ? table.fixedWidth() : 0
            height: parent.height
            QTableBodyView {
                id: fixedView
                anchors.fill: parent
                model: bodyFixed
                rowHeight: QuoteTable.ROW_HEIGHT
                selectedRow: table.markedRow
                hoverRow: table.markedHoverRow
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontNormal
                leftPadding: 4
                rightPadding: 6
                backgroundColor: Theme.background
                selectionColor: Theme.selection
                hoverColor: Theme.hover
            }
        }
        // Holds the sideways scroll of the scrolling part for the scroll bar;
        // the part itself paints from its contentX.
        Flickable {
            id: scrollView
            anchors.left: fixedArea.right
            anchors.right: parent.right
            height: parent.height
            interactive: false
            contentWidth: scrollBody.contentWidth
            contentHeight: height
            ScrollBar.horizontal: scrollBar
        }
        QTableBodyView {
            id: scrollBody
            x: scrollView.x
            width: scrollView.width
            height: parent.height
            model: bodyScroll
            contentX: scrollView.contentX
            rowHeight: QuoteTable.ROW_HEIGHT
            selectedRow: table.markedRow
            hoverRow: table.markedHoverRow
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontNormal
            leftPadding: 4
            rightPadding: 6
            backgroundColor: Theme.background
            selectionColor: Theme.selection
            hoverColor: Theme.hover
        }

        // Selection, hover, clicks, the menu and the wheel for both parts.
        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            acceptedButtons: Qt.LeftButton | Qt.RightButton
            onPositionChanged: table.hoverRow = table.rowAt(mouse.y)
            onExited: table.hoverRow = -1
            onPressed: {
                table.forceActiveFocus()
                var r = table.rowAt(mouse.y)
                if (r >= 0)
                    table.selectedRow = r
            }
            onClicked: {
                var r = table.rowAt(mouse.y)
                if (mouse.button === Qt.RightButton && r >= 0)
                    table.rowMenuRequested(r, table.queryOf(r), mouse.x, mouse.y + bodyArea.y)
            }
            onDoubleClicked: {
                var r = table.rowAt(mouse.y)
                if (mouse.button === Qt.LeftButton && r >= 0)
                    table.activate(r)
            }
            onWheel: {
                if (wheel.modifiers & Qt.ShiftModifier || wheel.angleDelta.x !== 0) {
                    var dx = wheel.angleDelta.x !== 0 ? wheel.angleDelta.x : wheel.angleDelta.y
                    if (dx > 0) scrollBar.decrease(); else scrollBar.increase()
                } else if (wheel.angleDelta.y !== 0) {
                    table.scrollRows(wheel.angleDelta.y > 0 ? -3 : 3)
                }
            }
        }
    }

    ScrollBar {
        id: scrollBar
        anchors.left: parent.left
        anchors.leftMargin: fixedArea.width
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        orientation: Qt.Horizontal
        policy: table.horizontalScroll && scrollView.contentWidth > scrollView.width ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        visible: policy === ScrollBar.AlwaysOn
        stepSize: 0.08
    }
}
