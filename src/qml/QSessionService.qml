import QtQuick 2.15
import QBaseService 1.0
import HUtil 1.0
import "js/SessionSync.js" as SessionSync

// The session's upkeep for the life of the main window: queued watch-list
// edits go up every tick, the heartbeat and queued user actions every sixth
// tick. exitWindow(msg) means the session is over (the back office ended
// it, or it could not be reached ten times in a row); the window shows the
// text and closes.
Item {
    id: service

    property int interval: 5000
    property int requestTimeout: 15000
    readonly property bool active: ticker.running
    readonly property int ticks: state.ticks
    property var state: SessionSync.newState()
    property var context: ({
        "base": baseService, "util": util, "timeout": requestTimeout,
        "exit": function (msg) {
            ticker.stop()
            service.exitWindow(msg)
        }
    })

    signal exitWindow(string msg)

    function start() {
        state = SessionSync.newState()
        ticker.start()
    }

    function stop() {
        ticker.stop()
        state.running = false
    }

    // One upload of the queued watch-list edits, outside the timer (the
    // window calls it when closing); done(accepted) is optional.
    function uploadNow(done) {
        SessionSync.uploadMyStock(context, state, done || null)
    }

    visible: false

    QBaseService { id: baseService }
    HUtil { id: util }

    Timer {
        id: ticker
        interval: service.interval
        repeat: true
        onTriggered: {
            SessionSync.tick(service.context, service.state)
            service.stateChanged()
        }
    }
}
