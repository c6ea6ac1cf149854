import QtQuick 2.15
import "js/Blocks.js" as Blocks

// Composite ranking of a block.
PlaceholderView {
    heading: Blocks.nameOf(query.block) + " 综合排名"
    note: "综合排名表"
}
