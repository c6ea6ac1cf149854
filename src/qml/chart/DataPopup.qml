import QtQuick 2.15
import "../js/BarValues.js" as BarValues

// The small floating window over the main chart that lists the crosshair
// bar's values. It keeps to the side of the chart away from the pointer so
// it never covers the bar being read.
Rectangle {
    id: popup

    // The main chart whose crosshair bar is shown.
    property var chart: null
    property string kind: "kline"
    property int cycle: 33
    // Pointer x in the coordinates of the popup's parent, and the width of
    // the area it may use; the popup takes the half the pointer is not in.
    property real pointerX: 0
    property real areaWidth: parent ? parent.width : 0
    readonly property int margin: 62
    property var rows: []
    // Bar index the rows were read from (-1: none).
    property int bar: -1
    readonly property bool atRight: pointerX < areaWidth / 2

    width: 132
    height: column.height + 10
    x: atRight ? Math.max(areaWidth - width - margin, 0) : margin
    color: "#E6202329"
    border.color: "#4A505A"
    border.width: 1
    radius: 2

    // Reads the crosshair bar of the chart again.
    function refresh() {
        if (!chart) {
            rows = []
            bar = -1
            return
        }
        var pos = chart.getCrosshairPos()
        var count = chart.getPointCount(0)
        if (pos < 0 || pos >= count) {
            rows = []
            bar = -1
            return
        }
        var values = {
            time: chart.getPosTime(pos), open: chart.getPosDataF(pos, "open"), high: chart.getPosDataF(pos, "high"),
            low: chart.getPosDataF(pos, "low"), close: chart.getPosDataF(pos, "close"),
            vol: chart.getPosDataF(pos, "vol"), sum: chart.getPosDataF(pos, "sum"),
            avg_price: chart.getPosDataF(pos, "avg_price")
        }
        // A K-line bar is measured against the bar before it (the first bar
        // has none); a minute bar against the previous day's close.
        var reference = kind === "kline" ? (pos > 0 ? chart.getPosDataF(pos, "p_close") : NaN)
                                         : chart.getPosDataF(0, "p_close")
        rows = BarValues.rows(values, reference, kind, cycle, chart.getDecimal())
        bar = pos
    }

    // The text of the row labelled `label` ("" when there is none).
    function valueOf(label) {
        for (var i = 0; i < rows.length; ++i)
            if (rows[i].label === label)
                return rows[i].text
        return ""
    }

    Column {
        id: column
        x: 6
        y: 5
        width: popup.width - 12
        spacing: 1
        Repeater {
            model: popup.rows
            Item {
                width: column.width
                height: 17
                Text {
                    visible: modelData.label.length > 0
                    text: modelData.label
                    color: "#8C939D"
                    font.family: "Microsoft YaHei"
                    font.pixelSize: 12
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    objectName: "popupValue"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: modelData.text
                    color: modelData.colour
                    font.family: "Microsoft YaHei"
                    font.pixelSize: 12
                }
            }
        }
    }
}
