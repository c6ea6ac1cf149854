import QtQuick 2.15
import "theme"

// A caption button of a frameless window, drawn rather than taken from an
// icon font: "minimise", "maximise", "restore" or "close".
Rectangle {
    id: button

    property string glyph: "close"

    signal clicked()

    width: 40
    height: 30
    color: mouse.containsMouse ? (glyph === "close" ? Theme.closeHover : Theme.hover) : "transparent"

    Canvas {
        id: canvas
        anchors.centerIn: parent
        width: 10
        height: 10
        property string glyph: button.glyph
        onGlyphChanged: requestPaint()
        onPaint: {
            var ctx = getContext("2d")
            ctx.reset()
            ctx.strokeStyle = "#E6E8EB"
            ctx.lineWidth = 1
            ctx.beginPath()
            if (glyph === "close") {
                ctx.moveTo(0, 0); ctx.lineTo(10, 10)
                ctx.moveTo(10, 0); ctx.lineTo(0, 10)
            } else if (glyph === "minimise") {
                ctx.moveTo(0, 5.5); ctx.lineTo(10, 5.5)
            } else if (glyph === "maximise") {
                ctx.rect(0.5, 0.5, 9, 9)
            } else {
                ctx.rect(0.5, 2.5, 7, 7)
                ctx.moveTo(2.5, 2.5); ctx.lineTo(2.5, 0.5); ctx.lineTo(9.5, 0.5); ctx.lineTo(9.5, 7.5); ctx.lineTo(7.5, 7.5)
            }
            ctx.stroke()
        }
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: button.clicked()
    }
}
