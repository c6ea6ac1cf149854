import QtQuick 2.15
import QtQuick.Controls 2.15

// A menu of the chart panels in the terminal's dark look; its sub-menus
// take the same look.
Menu {
    id: menu

    padding: 2
    delegate: ChartMenuItem {}
    background: Rectangle {
        implicitWidth: 176
        color: "#24272D"
        border.color: "#3A3E46"
    }
}
