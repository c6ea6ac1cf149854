import QtQuick 2.15
import QtQuick.Window 2.15
import QBaseService 1.0
import HRoute 1.0
import "theme"
import "js/Router.js" as Router
import "js/Database.js" as Sql
import "js/NoticeFlow.js" as NoticeFlow
import "js/ChinaTime.js" as ChinaTime

// The main window: a frameless frame with the title view, the quick bar,
// the tab view and the state bar. Every screen is a view opened by a route;
// digits and letters open the keyboard wizard; F3, F4 and F6 open the two
// main indices and the watch-lists.
Window {
    id: mainWindow

    readonly property alias tabView: tabView
    readonly property alias wizard: wizard
    readonly property alias session: session
    readonly property alias messageBox: msgBox
    readonly property alias quitConfirm: quitConfirm
    // The last state other than minimised, restored when the window comes
    // back from the task bar.
    property int restoreVisibility: Window.Maximized
    property int lastVisibility: Window.Windowed
    property bool closingNow: false
    // False keeps the window from asking the back office for notices and
    // from starting the session upkeep by itself (tests drive both).
    property bool autoStart: true
    property var noticeState: NoticeFlow.newState()

    // A notice window was opened.
    signal noticeShown(var window)

    // Opens or activates the view for `url`; a "cloudstock" route opens the
    // picking tool instead.
    function onChangedTabView(title, url, fixed) {
        if (Router.isCloudStock(hroute.getRoute(String(url))))
            return cloudStockHost.open() ? tabView.currentView : null
        return tabView.onAddModel(title, url, fixed === true)
    }

    // Opens the security view for a query with code, market, name, chart, ...
    function onChangeToMQView(query) {
        if (!query || query.code === undefined || query.market === undefined)
            return null
        var title = query.name !== undefined && String(query.name).length > 0 ? String(query.name) : String(query.code)
        return tabView.onAddModel(title, Router.mqViewUrl(query), false)
    }

    function createSubWindow(title, url) {
        var component = Qt.createComponent("SubWindow.qml")
        if (component.status !== Component.Ready) {
            console.warn("sub window: " + component.errorString())
            return null
        }
        return component.createObject(mainWindow, { "startTitle": String(title), "startUrl": String(url) })
    }

    function createWindow(url) {
        var component = Qt.createComponent("BrowserWindow.qml")
        if (component.status !== Component.Ready) {
            console.warn("browser window: " + component.errorString())
            return null
        }
        return component.createObject(mainWindow, { "url": url === undefined ? "" : String(url) })
    }

    function onQuickClicked(title, flag) {
        var route = hroute.getRoute(String(flag))
        var decision = Router.quickAction(route, baseService.getFormulaGroupNames(),
                                          function (id) { return baseService.hasPermission(id) })
        if (decision.action === "open")
            return onChangedTabView(title, flag, false)
        if (decision.url.length > 0)
            return onChangedTabView("提醒", decision.url, false)
        msgBox.show("您没有使用该功能的权限", null)
        return null
    }

    function openWizard(text) {
        wizard.open(text)
    }

    function showPopupNotices(list) {
        var component = Qt.createComponent("QPopupNotice.qml")
        if (component.status !== Component.Ready)
            return null
        var window = component.createObject(mainWindow, { "notices": list })
        window.giveWay = Qt.binding(function () { return wizard.visible })
        window.openUrl.connect(function (title, url) { mainWindow.onChangedTabView(title, url, false) })
        window.show()
        noticeShown(window)
        return window
    }

    function showLoginNotice(notice) {
        if (NoticeFlow.hasUrl(notice) && String(notice.url).indexOf("app://") !== 0)
            return createWindow(notice.url)
        var window = showPopupNotices([notice])
        if (window !== null)
            window.choose(0)
        return window
    }

    function checkNotices() {
        NoticeFlow.fetchPopups({ "base": baseService }, noticeState, showPopupNotices)
    }

    function startSession() {
        quickBar.refresh()
        NoticeFlow.fetchLoginNotice({ "base": baseService }, ChinaTime.today(), showLoginNotice)
        noticeTimer.start()
        session.start()
    }

    // Puts a restored (not maximised) window at a sensible size in the
    // middle of its screen; frameless windows have no size of their own to
    // come back to.
    function placeNormal() {
        if (typeof QRoot === "undefined" || QRoot === null)
            return
        var w = Math.max(1000, Math.round(Screen.desktopAvailableWidth * 0.8))
        var h = Math.max(650, Math.round(Screen.desktopAvailableHeight * 0.8))
        QRoot.setRect(Math.round((Screen.desktopAvailableWidth - w) / 2), Math.round((Screen.desktopAvailableHeight - h) / 2), w, h)
    }

    width: 1000
    height: 650
    visible: true
    title: "金融终端"
    color: Theme.background
    flags: Qt.Window | Qt.FramelessWindowHint

    Component.onCompleted: {
        Sql.dbInit()
        tabView.onAddModel("首页", "app://qml/qml/HomeView.qml", true)
        // Without a window manager "maximised" changes nothing: cover the
        // available desktop first.
        x = 0
        y = 0
        width = Math.max(width, Screen.desktopAvailableWidth)
        height = Math.max(height, Screen.desktopAvailableHeight)
        showMaximized()
        requestActivate()
        if (autoStart)
            startSession()
    }

    onVisibilityChanged: {
        var previous = lastVisibility
        lastVisibility = visibility
        if (visibility === Window.Minimized || visibility === Window.Hidden)
            return
        if (previous === Window.Minimized && visibility === Window.Windowed
                && (restoreVisibility === Window.Maximized || restoreVisibility === Window.FullScreen)) {
            showMaximized()
            return
        }
        restoreVisibility = visibility
    }

    // The user is asked first; an ended session closes without asking.
    onClosing: {
        if (closingNow)
            return
        close.accepted = false
        if (!quitConfirm.opened && !quitConfirm.visible)
            quitConfirm.open()
    }

    // The last queued watch-list edits go up before the window closes; what
    // does not make it stays queued for the next session.
    function quit() {
        if (closingNow)
            return
        closingNow = true
        session.stop()
        closeTimer.start()
        session.uploadNow(function () { Qt.callLater(mainWindow.close) })
    }

    QBaseService { id: baseService }
    HRoute { id: hroute }

    QSessionService {
        id: session
        onExitWindow: msgBox.show(msg, function () { mainWindow.quit() })
    }

    Timer {
        id: closeTimer
        interval: 3000
        onTriggered: mainWindow.close()
    }

    Timer {
        id: noticeTimer
        interval: NoticeFlow.POPUP_INTERVAL
        repeat: true
        triggeredOnStart: true
        onTriggered: mainWindow.checkNotices()
    }

    Shortcut {
        sequence: "F3"
        onActivated: mainWindow.onChangeToMQView({ "code": "1A0001", "market": 1, "name": "上证指数" })
    }
    Shortcut {
        sequence: "F4"
        onActivated: mainWindow.onChangeToMQView({ "code": "399001", "market": 2, "name": "深证成指" })
    }
    Shortcut {
        sequence: "F6"
        onActivated: mainWindow.onChangedTabView("我的自选", "app://qml/qml/MyStockView.qml", false)
    }

    Column {
        anchors.fill: parent

        QTitleView {
            id: titleView
            width: parent.width
            window: mainWindow
            onCloseRequested: mainWindow.close()
            onMaximisedChanged: if (!maximised && mainWindow.visibility === Window.Windowed) mainWindow.placeNormal()
        }

        QQuickBar {
            id: quickBar
            width: parent.width
            onQuickClicked: mainWindow.onQuickClicked(title, flag)
        }

        QTabView {
            id: tabView
            width: parent.width
            height: parent.height - titleView.height - quickBar.height - indexBar.height - stateBar.height
            focus: true
            onWizardRequested: mainWindow.openWizard(text)
            onChangeToMQView: mainWindow.onChangeToMQView(query)
        }

        QIndexBar {
            id: indexBar
            width: parent.width
            onOpen: mainWindow.onChangeToMQView(query)
        }

        QStateBar {
            id: stateBar
            width: parent.width
        }
    }

    QQuickCmd {
        id: wizard
        objectName: "wizard"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: 4
        anchors.bottomMargin: Theme.stateBarHeight + indexBar.height + 4
        onChosen: mainWindow.onChangedTabView(title, url, false)
        onClosed: if (tabView.currentView) tabView.currentView.forceActiveFocus()
    }

    QMsgBox {
        id: msgBox
    }

    QuitConfirm {
        id: quitConfirm
        onAccepted: mainWindow.quit()
        onRejected: if (tabView.currentView) tabView.currentView.forceActiveFocus()
    }

    CloudStockHost {
        id: cloudStockHost
        onMessage: msgBox.show(text, null)
        onPicked: {
            var view = mainWindow.onChangedTabView("云选股", Router.CLOUD_STOCK_VIEW_URL, false)
            if (view && typeof view.showGroup === "function")
                view.showGroup(0)
        }
    }

    // Edges for resizing the frameless window.
    Repeater {
        model: [
            { "edges": Qt.LeftEdge, "x": 0, "y": 6, "w": 4, "h": -12, "cursor": Qt.SizeHorCursor },
            { "edges": Qt.RightEdge, "x": -4, "y": 6, "w": 4, "h": -12, "cursor": Qt.SizeHorCursor },
            { "edges": Qt.BottomEdge, "x": 6, "y": -4, "w": -12, "h": 4, "cursor": Qt.SizeVerCursor },
            { "edges": Qt.RightEdge | Qt.BottomEdge, "x": -6, "y": -6, "w": 6, "h": 6, "cursor": Qt.SizeFDiagCursor }
        ]
        MouseArea {
            visible: mainWindow.visibility === Window.Windowed
            x: modelData.x < 0 ? mainWindow.width + modelData.x : modelData.x
            y: modelData.y < 0 ? mainWindow.height + modelData.y : modelData.y
            width: modelData.w <= 0 ? mainWindow.width + modelData.w : modelData.w
            height: modelData.h <= 0 ? mainWindow.height + modelData.h : modelData.h
            cursorShape: modelData.cursor
            onPressed: mainWindow.startSystemResize(modelData.edges)
        }
    }
}
