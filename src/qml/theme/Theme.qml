pragma Singleton
import QtQuick 2.15

// Colours, fonts and sizes shared by every view. Views name a role here
// rather than a colour, so the look changes in one place.
QtObject {
    // Surfaces
    readonly property color background: "#191B1F"
    readonly property color panel: "#1F2227"
    readonly property color panelRaised: "#262A30"
    readonly property color titleBar: "#14161A"
    readonly property color border: "#2A2F36"
    readonly property color grid: "#2A2F36"
    readonly property color selection: "#2E4A78"
    readonly property color hover: "#2C3139"
    readonly property color pressed: "#363C46"

    // Text
    readonly property color text: "#E6E8EB"
    readonly property color textDim: "#8C939D"
    readonly property color textMuted: "#5C636E"
    readonly property color accent: "#F0B90B"
    readonly property color link: "#4DA3FF"

    // Quote colours (the display rules of the price formatter)
    readonly property color rise: "#FF3D3D"
    readonly property color fall: "#0FC351"
    readonly property color flat: "#FFFFFF"

    // Connection state of the quote server
    readonly property color connected: "#5AC478"
    readonly property color disconnected: "#EB2832"

    // Buttons
    readonly property color buttonPrimary: "#D9363E"
    readonly property color buttonPrimaryHover: "#E5484F"
    readonly property color buttonDisabled: "#4A4F57"
    readonly property color closeHover: "#E81123"

    // Fonts
    readonly property string fontFamily: "Microsoft YaHei"
    readonly property int fontSmall: 12
    readonly property int fontNormal: 13
    readonly property int fontLarge: 15
    readonly property int fontTitle: 14

    // Sizes fixed by the frame's layout
    readonly property int titleBarHeight: 32
    readonly property int quickBarHeight: 35
    readonly property int tabBarHeight: 28
    readonly property int stateBarHeight: 30
    readonly property int wizardWidth: 260
    readonly property int wizardHeight: 320
    readonly property int radius: 2
}
