import QtQuick 2.15
import QtQuick.Window 2.15
import "theme"
import "js/Router.js" as Router

// A separate 1000 x 650 window, centred on the available desktop, with a
// tab view of its own.
Window {
    id: subWindow

    property string startTitle: ""
    property string startUrl: ""
    readonly property alias tabView: tabs

    width: 1000
    height: 650
    x: Math.round((Screen.desktopAvailableWidth - width) / 2)
    y: Math.round((Screen.desktopAvailableHeight - height) / 2)
    visible: true
    title: startTitle.length > 0 ? startTitle : "金融终端"
    color: Theme.background
    Component.onCompleted: if (startUrl.length > 0) tabs.onAddModel(startTitle, startUrl, false)

    QTabView {
        id: tabs
        anchors.fill: parent
        focus: true
        onChangeToMQView: tabs.onAddModel(query.name, Router.mqViewUrl(query), false)
    }
}
