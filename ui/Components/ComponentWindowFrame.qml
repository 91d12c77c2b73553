import QtQuick
import QtQuick.Window
import Corvane

// The frame that every secondary window shares: frameless and on top, a title strip that drags
// the window, the three dots, one-pixel borders and the centred placement of showEx. Windows put
// their content inside it; what they declare lies under the borders and the title strip.
Window {
    id: root

    default property alias contentData: contentLayer.data

    property bool isFixed: false
    property bool isMinimizeEnabled: true
    property bool showBorders: true
    property color stripColor: "transparent"
    property string textTitlebar: ""
    property alias colorTitlebar: titlebar.colorTitlebar
    // The close dot hides the window unless the window takes over (it then calls close() itself).
    property bool closesOnDot: true
    readonly property real stripHeight: isFixed ? 38.6 : Global.getSize(38.6)
    readonly property alias titlebar: titlebar

    signal closeDotClicked()

    // Centred on the primary screen, a sixth of the height above the centre and, with a floor,
    // never above y = 70.
    function place(heightDivisor, useFloor) {
        const divisor = heightDivisor === undefined ? 1.5 : heightDivisor
        const floor = useFloor === undefined ? true : useFloor
        x = Math.trunc(Gui.screenX() + Gui.screenWidth() / 2 - width / 2)
        const top = Math.trunc(Gui.screenY() + Gui.screenHeight() / 2 - height / divisor)
        y = floor ? Math.max(70, top) : top
    }

    // Shows the window as it stands. The declared visibility is set too: Qt applies it again
    // whenever the main window turns visible, and a window shown only natively would be hidden.
    function showWindow() {
        visible = true
        show()
    }

    function bringToFront() {
        requestActivate()
        showWindow()
        raise()
    }

    function showCentered() {
        place()
        bringToFront()
    }

    flags: Qt.Window | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    visible: false

    // Closed stays closed, also when Qt applies the declared visibility again.
    onClosing: visible = false

    Item {
        id: contentLayer
        anchors.fill: parent
    }

    Rectangle {
        visible: root.showBorders
        x: 0
        width: 1
        height: parent.height
        color: Global.colorLightGrey
    }

    Rectangle {
        visible: root.showBorders
        y: 0
        width: parent.width
        height: 1
        color: Global.colorLightGrey
    }

    Rectangle {
        visible: root.showBorders
        anchors.right: parent.right
        width: 1
        height: parent.height
        color: Global.colorLightGrey
    }

    Rectangle {
        visible: root.showBorders
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Global.colorLightGrey
    }

    Rectangle {
        id: titleStrip
        objectName: "titleStrip"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.right: parent.right
        height: root.stripHeight
        color: root.stripColor

        MouseArea {
            id: dragArea
            objectName: "dragArea"

            property int prevX: 0
            property int prevY: 0

            anchors.fill: parent
            onPressed: mouse => {
                prevX = Math.trunc(mouse.x)
                prevY = Math.trunc(mouse.y)
            }
            onPositionChanged: mouse => {
                const deltaX = mouse.x - prevX
                const deltaY = mouse.y - prevY
                root.x = Math.trunc(root.x + deltaX)
                root.y = Math.trunc(root.y + deltaY)
            }
        }

        ComponentTitlebar {
            id: titlebar
            objectName: "titlebar"
            anchors.fill: parent
            isFixed: root.isFixed
            isMinimizeEnabled: root.isMinimizeEnabled
            textTitlebar: root.textTitlebar
            onSignalClose: {
                root.closeDotClicked()
                if (root.closesOnDot)
                    root.close()
            }
            onSignalMinimize: root.showMinimized()
        }
    }
}
