import QtQuick 2.15
import QtQuick.Window 2.15
import "theme"
import "js/NoticeFlow.js" as NoticeFlow

// A notice window titled "提示" at the bottom right of the screen: the
// notices' titles; choosing one opens its page, or shows its text with its
// author and date.
Window {
    id: noticeWindow

    property var notices: []
    property int shownIndex: -1
    // True while the keyboard wizard is open: the notice sits where the
    // wizard's list is, so it steps aside and comes back afterwards.
    property bool giveWay: false
    property bool hiddenForWizard: false

    // A notice with a page was chosen.
    signal openUrl(string title, string url)

    function choose(index) {
        var notice = notices[index]
        if (NoticeFlow.hasUrl(notice)) {
            openUrl(String(notice.title), String(notice.url))
            close()
        } else {
            shownIndex = index
        }
    }

    onGiveWayChanged: {
        if (giveWay && visible) {
            hiddenForWizard = true
            hide()
        } else if (!giveWay && hiddenForWizard) {
            hiddenForWizard = false
            show()
        }
    }

    function place() {
        if (typeof QRoot === "undefined" || QRoot === null)
            return
        var p = QRoot.getScreenRightBottom(width, height)
        x = p.x
        y = p.y
    }

    width: 320
    height: 220
    title: "提示"
    color: Theme.panel
    // Never takes the keyboard from the main window.
    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint | Qt.WindowDoesNotAcceptFocus
    Component.onCompleted: place()

    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.color: Theme.border
    }

    Rectangle {
        id: titleBar
        width: parent.width
        height: 28
        color: Theme.titleBar
        Text {
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            text: noticeWindow.shownIndex >= 0 ? noticeWindow.notices[noticeWindow.shownIndex].title : "提示"
            elide: Text.ElideRight
            width: parent.width - 60
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontNormal
        }
        MouseArea {
            anchors.fill: parent
            onPressed: noticeWindow.startSystemMove()
        }
        WindowButton {
            anchors.right: parent.right
            height: parent.height
            width: 34
            glyph: "close"
            onClicked: noticeWindow.close()
        }
    }

    ListView {
        id: list
        objectName: "noticeList"
        visible: noticeWindow.shownIndex < 0
        anchors.top: titleBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 6
        clip: true
        model: noticeWindow.notices
        delegate: Rectangle {
            width: list.width
            height: 28
            color: rowMouse.containsMouse ? Theme.hover : "transparent"
            Text {
                x: 6
                width: parent.width - 12
                anchors.verticalCenter: parent.verticalCenter
                text: "· " + modelData.title
                elide: Text.ElideRight
                color: Theme.link
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontNormal
            }
            MouseArea {
                id: rowMouse
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: noticeWindow.choose(index)
            }
        }
    }

    Flickable {
        visible: noticeWindow.shownIndex >= 0
        anchors.top: titleBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: backButton.top
        anchors.margins: 10
        contentHeight: body.implicitHeight
        clip: true
        Text {
            id: body
            objectName: "noticeBody"
            width: parent.width
            wrapMode: Text.Wrap
            text: noticeWindow.shownIndex >= 0 ? NoticeFlow.bodyOf(noticeWindow.notices[noticeWindow.shownIndex]) : ""
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontNormal
        }
    }

    QButton {
        id: backButton
        visible: noticeWindow.shownIndex >= 0 && noticeWindow.notices.length > 1
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 8
        height: visible ? 24 : 0
        text: "返回"
        onClicked: noticeWindow.shownIndex = -1
    }
}
