import QtQuick
import QtQuick.Controls
import "../Components"

// The computer's clock disagrees with the service's. The task runs on; this only asks the
// member to set the clock. The main window shows it where the window system puts it.
ComponentWindowFrame {
    id: root

    width: Math.trunc(global.getSize(475))
    height: Math.trunc(global.getSize(290))
    color: global.colorRed
    isMinimizeEnabled: true
    showBorders: false

    Label {
        id: lblHeader
        objectName: "lblHeader"
        anchors.top: parent.top
        anchors.topMargin: global.getSize(39)
        anchors.horizontalCenter: parent.horizontalCenter
        text: qsTr("Your system clock is incorrect")
        color: global.colorWhite
        font.family: "Corvane Sans"
        font.styleName: "Regular"
        font.pixelSize: Math.max(1, Math.round(global.getSize(32)))
    }

    Label {
        id: lblAdvice
        objectName: "lblAdvice"
        anchors.top: parent.top
        anchors.topMargin: global.getSize(126)
        anchors.horizontalCenter: parent.horizontalCenter
        text: qsTr("Please set your clock to the current date and time")
        color: global.colorWhite
        font.family: "Corvane Sans"
        font.styleName: "Regular"
        font.pixelSize: Math.max(1, Math.round(global.getSize(17)))
    }

    Rectangle {
        id: btnClose
        objectName: "btnClose"
        anchors.top: parent.top
        anchors.topMargin: global.getSize(190)
        anchors.horizontalCenter: parent.horizontalCenter
        width: global.getSize(370)
        height: global.getSize(70)
        radius: height / 2
        border.width: 2
        border.color: global.colorAltRed
        gradient: Gradient {
            GradientStop {
                position: 0.0
                color: global.colorRed
            }
            GradientStop {
                position: 1.0
                color: global.colorAltRed
            }
        }

        Label {
            anchors.centerIn: parent
            text: qsTr("Close")
            color: global.colorWhite
            font.family: "Corvane Sans"
            font.styleName: "Regular"
            font.bold: true
            font.pixelSize: Math.max(1, Math.round(global.getSize(19)))
        }

        MouseArea {
            objectName: "maClose"
            anchors.fill: parent
            onClicked: root.close()
        }
    }
}
