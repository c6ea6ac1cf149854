import QtQuick 2.15
import HRoute 1.0
import "theme"
import "js/Router.js" as Router

// The tabbed workspace: every tab holds one view opened by a route. Tabs
// are identified by their route's url_query. Keys the current view leaves
// come here: digits and letters open the keyboard wizard, Tab and Ctrl+Tab
// go to the next tab.
FocusScope {
    id: tabView

    // One entry per tab: {title, route, homeTag, view}.
    property var tabs: []
    property int currentIndex: -1
    readonly property int count: tabModel.count
    readonly property var currentView: currentIndex >= 0 && currentIndex < tabs.length ? tabs[currentIndex].view : null

    // A digit or letter reached the tab view.
    signal wizardRequested(string text)
    // A view asked for a security (its changeToMQView signal).
    signal changeToMQView(var query)
    // A web page should open in a browser view; the host decides how.
    signal browserRequested(string title, string url)

    function routeOf(url) {
        return hroute.getRoute(String(url))
    }

    function tabRoutes() {
        return tabs.map(function (t) { return t.route })
    }

    function indexOfView(view) {
        for (var i = 0; i < tabs.length; ++i) {
            if (tabs[i].view === view)
                return i
        }
        return -1
    }

    // Opens or activates the view for `url` (the route cases of the tab view).
    function onAddModel(title, url, homeTag) {
        var route = routeOf(url)
        var decision = Router.resolve(route, tabRoutes(), currentIndex)
        switch (decision.action) {
        case "curview":
            if (currentView && typeof currentView.updateQuery === "function")
                currentView.updateQuery(route.query_map)
            return currentView
        case "findview":
            var tab = tabs[decision.index]
            var merged = Router.merge(tab.route.query_map, route.query_map)
            // A formula group is applied once: kept in the tab's route it
            // would undo the user's own panel changes at every later merge.
            tab.route.query_map = Router.merge(merged, {})
            delete tab.route.query_map.formula_group_name
            setCurrentIndex(decision.index)
            if (typeof tab.view.updateQuery === "function")
                tab.view.updateQuery(merged)
            return tab.view
        case "defaultSecurity":
            changeToMQView(Router.defaultSecurityQuery(route.query_map))
            return currentView
        case "activate":
            var existing = tabs[decision.index]
            existing.route = route
            existing.title = title
            tabModel.setProperty(decision.index, "title", String(title))
            setCurrentIndex(decision.index)
            if (typeof existing.view.updateQuery === "function")
                existing.view.updateQuery(route.query_map)
            return existing.view
        case "openQml":
            return openQml(title, route, homeTag === true)
        case "openBrowser":
            return openBrowser(title, route)
        }
        return null
    }

    function openQml(title, route, homeTag) {
        var component = Qt.createComponent("qrc:" + route.path, Component.PreferSynchronous)
        if (component.status !== Component.Ready) {
            console.warn("cannot open " + route.url + ": " + component.errorString())
            return null
        }
        var view = component.createObject(viewArea, { "visible": false, "width": viewArea.width,
                                                      "height": viewArea.height })
        if (view === null) {
            console.warn("cannot create " + route.url)
            return null
        }
        view.anchors.fill = viewArea
        return addTab(title, route, homeTag, view, function () {
            if (typeof view.setQuery === "function")
                view.setQuery(route.query_map)
        })
    }

    function openBrowser(title, route) {
        var component = Qt.createComponent("qrc:/qml/BrowserView.qml", Component.PreferSynchronous)
        if (component.status !== Component.Ready) {
            console.warn("cannot open a browser view: " + component.errorString())
            return null
        }
        var view = component.createObject(viewArea, { "visible": false, "url": route.url })
        if (view === null)
            return null
        view.anchors.fill = viewArea
        var entry = addTab(title, route, false, view, null)
        view.titleChanged.connect(function () {
            var i = indexOfView(view)
            if (i >= 0) {
                tabs[i].title = view.title
                tabModel.setProperty(i, "title", view.title)
            }
        })
        return entry
    }

    function addTab(title, route, homeTag, view, afterAdd) {
        tabs.push({ "title": String(title), "route": route, "homeTag": homeTag, "view": view })
        tabModel.append({ "title": String(title), "homeTag": homeTag })
        if (typeof view.updateTabsUrl === "function") {
            view.updateTabsUrl.connect(function (newTitle, newUrl) {
                var i = indexOfView(view)
                if (i < 0)
                    return
                if (newUrl !== undefined && newUrl !== null && String(newUrl).length > 0)
                    tabs[i].route = routeOf(newUrl)
                if (newTitle !== undefined && newTitle !== null && String(newTitle).length > 0) {
                    tabs[i].title = String(newTitle)
                    tabModel.setProperty(i, "title", String(newTitle))
                }
            })
        }
        if (typeof view.changeToMQView === "function")
            view.changeToMQView.connect(tabView.changeToMQView)
        if (typeof view.openRoute === "function")
            view.openRoute.connect(function (routeTitle, routeUrl) { tabView.onAddModel(routeTitle, routeUrl, false) })
        setCurrentIndex(tabs.length - 1)
        if (afterAdd)
            afterAdd()
        return view
    }

    function setCurrentIndex(index) {
        if (index < 0 || index >= tabs.length)
            return
        for (var i = 0; i < tabs.length; ++i)
            tabs[i].view.visible = i === index
        currentIndex = index
        tabBar.currentIndex = index
        tabs[index].view.forceActiveFocus()
    }

    function closeTab(index) {
        if (index < 0 || index >= tabs.length || tabs[index].homeTag)
            return
        var view = tabs[index].view
        tabs.splice(index, 1)
        tabModel.remove(index)
        var next = currentIndex
        if (index < currentIndex || currentIndex >= tabs.length)
            next = currentIndex - 1
        currentIndex = -1
        setCurrentIndex(Math.max(0, Math.min(next, tabs.length - 1)))
        view.destroy()
    }

    function nextTab() {
        if (tabs.length > 0)
            setCurrentIndex((currentIndex + 1) % tabs.length)
    }

    function handleKey(event) {
        if (event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab) {
            nextTab()
            event.accepted = true
            return
        }
        var plain = (event.modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier)) === 0
        if (plain && Router.opensWizard(event.key) && event.text.length === 1) {
            wizardRequested(event.text)
            event.accepted = true
        }
    }

    activeFocusOnTab: false
    Keys.onPressed: handleKey(event)

    HRoute { id: hroute }
    ListModel { id: tabModel }

    ListView {
        id: tabBar
        objectName: "tabBar"
        width: parent.width
        height: Theme.tabBarHeight
        orientation: ListView.Horizontal
        model: tabModel
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        highlightFollowsCurrentItem: true
        activeFocusOnTab: false
        delegate: Rectangle {
            id: tabItem
            readonly property bool current: index === tabView.currentIndex
            width: Math.min(180, tabTitle.implicitWidth + (model.homeTag ? 28 : 44))
            height: tabBar.height
            color: current ? Theme.background : (tabMouse.containsMouse ? Theme.hover : Theme.panel)
            Rectangle {
                width: parent.width
                height: 2
                color: Theme.accent
                visible: tabItem.current
            }
            Rectangle {
                anchors.right: parent.right
                width: 1
                height: parent.height
                color: Theme.border
            }
            MouseArea {
                id: tabMouse
                anchors.fill: parent
                hoverEnabled: true
                acceptedButtons: Qt.LeftButton | Qt.MiddleButton
                onClicked: {
                    if (mouse.button === Qt.MiddleButton)
                        tabView.closeTab(index)
                    else
                        tabView.setCurrentIndex(index)
                }
            }
            Text {
                id: tabTitle
                anchors.verticalCenter: parent.verticalCenter
                x: 14
                width: parent.width - (model.homeTag ? 28 : 44)
                elide: Text.ElideRight
                text: model.title
                color: tabItem.current ? Theme.text : Theme.textDim
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontNormal
            }
            Text {
                visible: !model.homeTag
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                text: "×"
                color: closeMouse.containsMouse ? Theme.text : Theme.textMuted
                font.pixelSize: 15
                MouseArea {
                    id: closeMouse
                    anchors.fill: parent
                    anchors.margins: -4
                    hoverEnabled: true
                    onClicked: tabView.closeTab(index)
                }
            }
        }
    }

    Rectangle {
        anchors.top: tabBar.bottom
        width: parent.width
        height: 1
        color: Theme.border
    }

    Item {
        id: viewArea
        objectName: "viewArea"
        anchors.top: tabBar.bottom
        anchors.topMargin: 1
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }
}
