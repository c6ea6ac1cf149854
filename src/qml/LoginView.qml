import QtQuick 2.15
import QtQuick.Window 2.15

// Placeholder login window: closes itself at once, so start-up reaches the
// login gate with no session and ends normally.
Window {
    id: loginWindow
    width: 760
    height: 480
    visible: true
    title: "金融终端"
    color: "#191B1F"

    Timer {
        interval: 0
        running: true
        onTriggered: loginWindow.close()
    }
}
