import QtQuick 2.15
import QBaseService 1.0
import "theme"
import "js/JSHttp.js" as JSHttp

// The quick bar: one button per entry of the back office's fast menu
// ({title, flag}); a click hands (title, flag) to the window.
Rectangle {
    id: quickBar

    property var items: []
    property int requestTimeout: 15000

    signal quickClicked(string title, string flag)

    // Fetches the buttons from "url.fast_menu"; the login reply's menu is
    // shown until (or if) the fetch fails.
    function refresh() {
        var menus = baseService.getLoginValue("menus")
        if (Array.isArray(menus))
            items = menus
        var url = baseService.getServerAddressValue("url.fast_menu")
        if (url === undefined || url === null || String(url).length === 0)
            return
        JSHttp.getData(String(url), { "menu": "v2" }, {}, function (ok, reply) {
            if (ok && Array.isArray(reply.result))
                quickBar.items = reply.result
            else if (!ok)
                console.warn("quick bar: " + reply)
        }, requestTimeout)
    }

    height: Theme.quickBarHeight
    color: Theme.panel

    QBaseService { id: baseService }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.border
    }

    ListView {
        id: buttons
        objectName: "quickButtons"
        anchors.fill: parent
        anchors.leftMargin: 6
        orientation: ListView.Horizontal
        spacing: 2
        clip: true
        model: quickBar.items
        delegate: Rectangle {
            height: buttons.height - 8
            y: 4
            width: label.implicitWidth + 24
            radius: Theme.radius
            color: mouse.pressed ? Theme.pressed : mouse.containsMouse ? Theme.hover : "transparent"
            Text {
                id: label
                anchors.centerIn: parent
                text: modelData.title
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontNormal
            }
            MouseArea {
                id: mouse
                anchors.fill: parent
                hoverEnabled: true
                onClicked: quickBar.quickClicked(modelData.title, modelData.flag)
            }
        }
    }
}
