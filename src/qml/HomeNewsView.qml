import QtQuick 2.15
import QBaseService 1.0
import "theme"
import "js/JSHttp.js" as JSHttp
import "js/IndexFormat.js" as IndexFormat

// The back office's news on the home tab, newest first: time, title and
// source. A click opens the item's page in a browser tab. Asked for again
// every five minutes.
Rectangle {
    id: view

    property var items: []
    property string failure: ""
    property int refreshInterval: 300000

    // Opens `url` in a tab titled `title` (the main window's navigation).
    signal openRoute(string title, string url)

    function refresh() {
        var url = baseService.getServerAddressValue("url.news")
        if (String(url).length === 0) {
            failure = "暂无资讯"
            return
        }
        JSHttp.getData(url, { "count": 30 }, {}, function (ok, reply) {
            if (!ok || reply.code !== "0000" || !Array.isArray(reply.result)) {
                failure = ok ? String(reply.msg || "资讯加载失败") : String(reply)
                return
            }
            items = reply.result
            failure = items.length === 0 ? "暂无资讯" : ""
        })
    }

    color: Theme.panel
    border.color: Theme.border
    Component.onCompleted: refresh()

    QBaseService { id: baseService }

    Timer {
        interval: view.refreshInterval
        repeat: true
        running: view.visible
        onTriggered: view.refresh()
    }

    Rectangle {
        id: title
        x: 1
        y: 1
        width: parent.width - 2
        height: 28
        color: Theme.panelRaised
        Text {
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            text: "资讯"
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontNormal
            font.bold: true
        }
    }

    ListView {
        id: list
        objectName: "newsList"
        anchors.top: title.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 1
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: view.items
        delegate: Rectangle {
            objectName: "newsItem"
            width: list.width
            height: 26
            color: itemMouse.containsMouse ? Theme.hover : "transparent"
            Text {
                id: time
                x: 10
                width: 44
                anchors.verticalCenter: parent.verticalCenter
                text: IndexFormat.newsTime(modelData.time, IndexFormat.chinaToday())
                color: Theme.textDim
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSmall
            }
            Text {
                anchors.left: time.right
                anchors.leftMargin: 6
                anchors.right: source.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                elide: Text.ElideRight
                text: modelData.title
                color: itemMouse.containsMouse ? Theme.link : Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontNormal
            }
            Text {
                id: source
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                text: modelData.source
                color: Theme.textMuted
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontSmall
            }
            MouseArea {
                id: itemMouse
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: view.openRoute(modelData.title, modelData.url)
            }
        }
    }

    Text {
        anchors.centerIn: list
        visible: view.failure.length > 0
        text: view.failure
        color: Theme.textMuted
        font.family: Theme.fontFamily
        font.pixelSize: Theme.fontNormal
    }
}
