import QtQuick 2.15
import QBaseService 1.0
import QCloudStockService 1.0
import "js/CloudStockTool.js" as CloudStockTool
import "js/Database.js" as Sql

// The main window's side of stock picking: opens the picking tool for the
// "cloudstock" route, shows what the tool has to tell the user, records the
// strategy actions for the back office ("CND") and opens a pick's group.
// One per main window, so each message shows once.
Item {
    id: host

    // Text for the user.
    signal message(string text)
    // A pick became the newest cloud stock group.
    signal picked(string groupId)

    function open() {
        var opened = CloudStockTool.open(cloudStock, base)
        if (!opened)
            host.message(CloudStockTool.TEXT_NOT_INSTALLED)
        return opened
    }

    QBaseService {
        id: base
    }

    QCloudStockService {
        id: cloudStock
        onShowMessage: host.message(text)
        onUpdateActionCmd: Sql.dbAddActionCmd("CND", str)
        onCloudStockPicked: host.picked(group_id)
    }
}
