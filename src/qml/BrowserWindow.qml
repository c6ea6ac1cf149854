import QtQuick 2.15
import QtQuick.Window 2.15
import "theme"

// A separate window holding one web page.
Window {
    id: browserWindow

    property string url: ""

    width: 1000
    height: 650
    x: Math.round((Screen.desktopAvailableWidth - width) / 2)
    y: Math.round((Screen.desktopAvailableHeight - height) / 2)
    visible: true
    title: page.item ? page.item.title : "加载中"
    color: Theme.background

    Loader {
        id: page
        anchors.fill: parent
        source: "BrowserView.qml"
        onLoaded: item.url = browserWindow.url
    }
}
