import QtQuick
import QtQuick.Controls
import Corvane

// The title bar that every frameless window draws: a centred title and three dots. It only
// reports clicks; closing, minimising and moving belong to the window that holds it.
Item {
    id: root

    property bool isFixed: false
    property bool isMinimizeEnabled: false
    property bool isTitlebarVisible: true
    property string textTitlebar: ""
    property color colorTitlebar: (Base.isOffline || Base.runningTaskId !== 0) ? Global.colorWhite
                                                                              : Global.colorGrey
    readonly property alias lblTitle: lblTitle

    signal signalClose()
    signal signalMinimize()

    function s(px) {
        return isFixed ? px : Global.getSize(px)
    }

    Label {
        id: lblTitle
        objectName: "lblTitle"
        anchors.centerIn: parent
        visible: root.isTitlebarVisible
        text: root.textTitlebar
        textFormat: Text.PlainText
        color: root.colorTitlebar
        font.family: "SF Pro Text"
        font.pixelSize: root.isFixed ? 11 : Math.max(11, Math.round(Global.getSize(11)))
    }

    Rectangle {
        id: dotClose
        objectName: "dotClose"
        x: root.s(14)
        anchors.verticalCenter: parent.verticalCenter
        width: root.s(12)
        height: width
        radius: width / 2
        color: "#ff6157"

        MouseArea {
            objectName: "maClose"
            anchors.fill: parent
            onClicked: root.signalClose()
        }
    }

    Rectangle {
        id: dotMinimize
        objectName: "dotMinimize"
        x: root.s(34)
        anchors.verticalCenter: parent.verticalCenter
        width: root.s(12)
        height: width
        radius: width / 2
        color: root.isMinimizeEnabled ? "#ffc12f" : "#d8d8d8"
        border.width: root.isMinimizeEnabled ? 0 : 1
        border.color: "#c8c8c8"

        MouseArea {
            objectName: "maMinimize"
            anchors.fill: parent
            enabled: root.isMinimizeEnabled
            onClicked: root.signalMinimize()
        }
    }

    Rectangle {
        id: dotMaximize
        objectName: "dotMaximize"
        x: root.s(54)
        anchors.verticalCenter: parent.verticalCenter
        width: root.s(12)
        height: width
        radius: width / 2
        color: "#d8d8d8"
        border.width: 1
        border.color: "#c8c8c8"
    }
}
