import QtQuick 2.15
import QtWebEngine 1.10
import "theme"

// A web page in a tab. The tab shows "加载中" until the page has a title
// of its own (while loading, the title is the address of the information
// site).
Item {
    id: browserView

    property alias url: web.url
    readonly property string title: web.loading || web.title.length === 0 || web.title.indexOf(host) >= 0
                                    ? "加载中" : web.title
    readonly property string host: {
        var m = /^[a-z]+:\/\/([^\/:?#]+)/i.exec(String(web.url))
        return m ? m[1] : ""
    }

    signal openRoute(string title, string url)

    WebEngineView {
        id: web
        anchors.fill: parent
        backgroundColor: Theme.background
        onNewViewRequested: browserView.openRoute("加载中", String(request.requestedUrl))
    }
}
