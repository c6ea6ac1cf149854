.pragma library
.import "Database.js" as Sql

// The keyboard wizard's search: securities and quick commands whose code or
// pinyin contains the typed text, each with its kind's name and whether it
// sits in a watch-list.

var TYPE_NAMES = ["指令", "指数", "股票", "基金", "债券", "权证"]

function typeName(type) {
    var i = parseInt(type, 10)
    return i >= 0 && i < TYPE_NAMES.length ? TYPE_NAMES[i] : "未知"
}

// myStock: QMyStockService.
function search(text, myStock) {
    if (String(text).length === 0)
        return []
    var rows = Sql.dbGetStockCmd(text)
    for (var i = 0; i < rows.length; ++i) {
        rows[i].type_name = typeName(rows[i].type)
        rows[i].isMyStock = rows[i].market !== 0 && myStock.isExist(String(rows[i].code), rows[i].market)
    }
    return rows
}
