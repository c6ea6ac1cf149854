import QtQuick 2.15
import "js/Blocks.js" as Blocks

// Quote board and rise ranking of a block (block, field, sort).
PlaceholderView {
    heading: Blocks.nameOf(query.block) + (String(query.field) === "34" ? " 涨幅排名" : " 行情报价")
    note: "行情报价表"
}
