import QtQuick 2.15
import QtQuick.Window 2.15
import QtQuick.Controls 2.15
import HFileIO 1.0
import HUtil 1.0
import LocalStoreRescue 1.0
import QCrypto 1.0
import QBaseService 1.0
import QMyStockService 1.0
import TerminalEnvironment 1.0
import "theme"
import "js/LoginFlow.js" as LoginFlow
import "js/Database.js" as Sql
import "js/ClientConfig.js" as ClientConfig

// The login window: a carousel above one row of credentials. It fetches the
// server addresses, authenticates, downloads what the session needs and
// closes; start-up then opens the main window.
Window {
    id: loginWindow

    // The client-control endpoint (see ClientConfig.js).
    property string controlUrl: ClientConfig.controlUrl(fileIO, TerminalEnvironment.controlUrl)
    // False keeps the window from asking for the addresses by itself.
    property bool autoConnect: true
    property bool ready: false
    property bool loggedIn: false
    // The carousel's images: the built-in banner, then the back office's.
    property var banners: []
    readonly property string builtInBanner: "images/login_banner.svg"

    // A banner that cannot be loaded (its server moved, say) leaves the
    // carousel rather than showing an empty slide.
    function dropBanner(source) {
        var list = banners.filter(function (u) { return String(u) !== String(source) })
        if (list.length > 0 && list.length !== banners.length)
            banners = list
    }
    property int requestTimeout: 15000
    readonly property alias messageBox: msgBox
    property var context: ({
        "base": baseService, "files": fileIO, "crypto": crypto, "util": util, "myStock": myStock,
        "timeout": requestTimeout,
        "ui": {
            "showLoading": function (text) { loading.show(text) },
            "hideLoading": function () { loading.hide() },
            "message": function (text, onAcknowledged) { msgBox.show(text, onAcknowledged) },
            "focusUser": function () { userField.forceActiveFocus() },
            "focusPassword": function () { passwordField.forceActiveFocus() },
            "setReady": function (value) { loginWindow.ready = value },
            "close": function () { loginWindow.close() }
        }
    })

    signal loginFinished()

    function connectToServer() {
        LoginFlow.fetchServerAddress(context, controlUrl, function (reply) {
            // The back office's current banners replace those of the last
            // start at once.
            var images = reply.url.start_image
            if (!Array.isArray(images))
                return
            loginWindow.banners = [loginWindow.builtInBanner].concat(images.filter(function (u) {
                return typeof u === "string" && u.length > 0
            }))
        })
    }

    function login() {
        if (!ready)
            return
        LoginFlow.login(context, userField.text, passwordField.text, rememberBox.checked, function (done) {
            if (done) {
                loggedIn = true
                loginFinished()
            }
        })
    }

    width: 560
    height: 290
    x: Math.round((Screen.desktopAvailableWidth - width) / 2)
    y: Math.round((Screen.desktopAvailableHeight - height) / 2)
    minimumWidth: width
    maximumWidth: width
    minimumHeight: height
    maximumHeight: height
    visible: true
    title: "金融终端"
    color: Theme.background
    flags: Qt.Window | Qt.FramelessWindowHint

    Component.onCompleted: {
        var storeNotice = Sql.dbInit(storeRescue)
        if (storeNotice !== "")
            msgBox.show(storeNotice, null)
        var saved = LoginFlow.savedCredentials(context)
        if (saved !== null) {
            userField.text = saved.user
            passwordField.text = saved.password
            rememberBox.checked = true
        }
        banners = [builtInBanner].concat(LoginFlow.savedStartImages(context, controlUrl))
        if (saved === null)
            userField.forceActiveFocus()
        else
            passwordField.forceActiveFocus()
        if (autoConnect)
            connectToServer()
    }

    QBaseService { id: baseService }
    HFileIO { id: fileIO }
    HUtil { id: util }
    QCrypto { id: crypto }
    LocalStoreRescue { id: storeRescue }
    QMyStockService { id: myStock }

    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: loginWindow.ready && !msgBox.visible
        onActivated: loginWindow.login()
    }

    // ---- carousel -------------------------------------------------------
    Item {
        id: banner
        width: parent.width
        height: 230
        clip: true

        ListView {
            id: carousel
            objectName: "carousel"
            anchors.fill: parent
            orientation: ListView.Horizontal
            snapMode: ListView.SnapOneItem
            highlightRangeMode: ListView.StrictlyEnforceRange
            highlightMoveDuration: 400
            boundsBehavior: Flickable.StopAtBounds
            interactive: count > 1
            model: loginWindow.banners
            delegate: Image {
                width: carousel.width
                height: carousel.height
                source: modelData
                sourceSize.width: carousel.width
                sourceSize.height: carousel.height
                fillMode: Image.PreserveAspectCrop
                asynchronous: true
                onStatusChanged: if (status === Image.Error) loginWindow.dropBanner(modelData)
            }
        }

        Timer {
            objectName: "carouselTimer"
            interval: 3000
            repeat: true
            running: carousel.count > 1 && !hover.containsMouse
            onTriggered: carousel.currentIndex = (carousel.currentIndex + 1) % carousel.count
        }

        // Drags the frameless window; wheel and clicks pass to the carousel.
        MouseArea {
            id: hover
            anchors.fill: parent
            hoverEnabled: true
            onPressed: loginWindow.startSystemMove()
        }

        Row {
            anchors.left: parent.left
            anchors.top: parent.top
            anchors.margins: 10
            spacing: 6
            Image {
                source: "images/logo.svg"
                width: 18
                height: 18
                sourceSize: Qt.size(18, 18)
            }
            Text {
                text: "金融终端"
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontNormal
            }
        }

        Row {
            anchors.right: parent.right
            anchors.top: parent.top
            WindowButton {
                glyph: "minimise"
                onClicked: loginWindow.showMinimized()
            }
            WindowButton {
                objectName: "closeButton"
                glyph: "close"
                onClicked: loginWindow.close()
            }
        }

        Row {
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 10
            spacing: 6
            visible: carousel.count > 1
            Repeater {
                model: carousel.count
                Rectangle {
                    width: index === carousel.currentIndex ? 16 : 6
                    height: 6
                    radius: 3
                    color: index === carousel.currentIndex ? Theme.text : Theme.textMuted
                    MouseArea {
                        anchors.fill: parent
                        anchors.margins: -4
                        onClicked: carousel.currentIndex = index
                    }
                }
            }
        }

        QLoading {
            id: loading
            objectName: "loading"
            anchors.fill: parent
        }
    }

    // ---- credentials ----------------------------------------------------
    Rectangle {
        anchors.top: banner.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        color: Theme.panel

        Row {
            anchors.centerIn: parent
            spacing: 10

            QTextField {
                id: userField
                objectName: "userField"
                width: 150
                placeholderText: "用户名"
                KeyNavigation.tab: passwordField
            }
            QTextField {
                id: passwordField
                objectName: "passwordField"
                width: 150
                placeholderText: "密码"
                echoMode: TextInput.Password
                KeyNavigation.tab: userField
            }
            QCheckBox {
                id: rememberBox
                objectName: "rememberBox"
                anchors.verticalCenter: parent.verticalCenter
                text: "记住密码"
            }
            QButton {
                id: loginButton
                objectName: "loginButton"
                anchors.verticalCenter: parent.verticalCenter
                width: 96
                height: 30
                primary: true
                text: "登  录"
                enabled: loginWindow.ready
                onClicked: loginWindow.login()
            }
        }
    }

    QMsgBox {
        id: msgBox
        objectName: "msgBox"
    }
}
