import QtQuick 2.15
import "theme"

// A view whose content comes later: it shows what it was asked to show and
// keeps its query, so routes to it already work.
FocusScope {
    id: placeholder

    property string heading: ""
    property string note: ""
    property var query: ({})
    property int queryUpdates: 0

    signal updateTabsUrl(string title, string url)

    function setQuery(q) {
        query = q || {}
    }

    function updateQuery(q) {
        var merged = {}
        var key
        for (key in query)
            merged[key] = query[key]
        for (key in q)
            merged[key] = q[key]
        query = merged
        queryUpdates += 1
    }

    function describe(q) {
        var parts = []
        for (var key in q)
            parts.push(key + "=" + q[key])
        return parts.join("  ")
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    Column {
        anchors.centerIn: parent
        spacing: 10
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: placeholder.heading
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 18
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: placeholder.describe(placeholder.query)
            color: Theme.textDim
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontNormal
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: placeholder.note
            color: Theme.textMuted
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSmall
        }
    }
}
