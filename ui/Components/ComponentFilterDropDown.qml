import QtQuick
import QtQuick.Controls
import Corvane

// A filter of the task list: the chosen name over a line, an arrow that turns while its picker
// is open, and the picker itself below. The client and project filters differ by their model.
Item {
    id: root

    // "Client" or "Project": the names of the parts a test reaches.
    required property string kind
    // What the filter shows while nothing is chosen.
    required property string allText
    property alias model: popup.model
    property alias isClientDropdown: popup.isClientDropdown
    property alias itemHeight: popup.itemHeight
    readonly property alias popup: popup
    property int fontPixelSize: Global.getPixelSize(14)

    // The member chose an entry (0: all).
    signal chosen(int entryId)

    // Back to all entries and no search text.
    function reset() {
        popup.currentId = 0
        popup.currentName = allText
        popup.defaultName = allText
        popup.searchText = ""
    }

    objectName: "itemSelect" + kind
    enabled: !popup.opened

    Label {
        objectName: "lblSelect" + root.kind
        x: Global.getSize(15)
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width - Global.getSize(40)
        text: popup.currentName
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: Global.colorGrey
        font.family: "Corvane Sans"
        font.styleName: "Bold"
        font.pixelSize: root.fontPixelSize
    }

    ComponentArrow {
        id: arrow
        objectName: "arrow" + root.kind
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        width: height
        thinkness: Global.getSize(3)
        length: Global.getSize(10)
        isRounded: false
        colorFill: (mouseArea.containsMouse || popup.opened) && !timerArrowClose.running
                   ? Global.colorGreen : Global.colorGrey
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: Math.floor(Global.getSize(3))
        color: (mouseArea.containsMouse || popup.opened) ? Global.colorGreen : Global.colorGrey
    }

    Timer {
        id: timerArrowOpen

        property int angle: 0

        interval: 60
        repeat: true
        onTriggered: {
            angle = angle + 30
            if (angle >= 180)
                stop()
            arrow.rotation = angle
        }
    }

    Timer {
        id: timerArrowClose

        property int angle: 180

        interval: 60
        repeat: true
        onTriggered: {
            angle = angle - 30
            if (angle <= 0)
                stop()
            arrow.rotation = angle
        }
    }

    MouseArea {
        id: mouseArea
        objectName: root.kind === "Client" ? "maAllClients" : "maAllProjects"
        anchors.fill: parent
        hoverEnabled: true
        onClicked: {
            arrow.rotation = 0
            timerArrowOpen.angle = 0
            timerArrowOpen.start()
            popup.open()
        }
    }

    PopupSelector {
        id: popup
        objectName: "popupSelect" + root.kind
        y: root.height
        width: root.width
        currentName: root.allText
        defaultName: root.allText
        onCurrentIdChanged: root.chosen(currentId)
        onOpenedChanged: {
            if (opened)
                return
            arrow.rotation = 180
            timerArrowClose.angle = 180
            timerArrowClose.start()
        }
    }
}
