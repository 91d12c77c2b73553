import QtQuick
import QtQuick.Controls
import Corvane

// The computer's clock disagrees with the service's. The task runs on; this only asks the
// member to set the clock. The main window shows it where the window system puts it.
ComponentWindowFrame {
    id: root

    width: Math.trunc(Global.getSize(475))
    height: Math.trunc(Global.getSize(290))
    color: Global.colorRed
    isMinimizeEnabled: true
    showBorders: false

    Label {
        id: lblHeader
        objectName: "lblHeader"
        anchors.top: parent.top
        anchors.topMargin: Global.getSize(39)
        anchors.horizontalCenter: parent.horizontalCenter
        text: qsTr("Your system clock is incorrect")
        color: Global.colorWhite
        font.family: "Corvane Sans"
        font.styleName: "Regular"
        font.pixelSize: Global.getPixelSize(32)
    }

    Label {
        id: lblAdvice
        objectName: "lblAdvice"
        anchors.top: parent.top
        anchors.topMargin: Global.getSize(126)
        anchors.horizontalCenter: parent.horizontalCenter
        text: qsTr("Please set your clock to the current date and time")
        color: Global.colorWhite
        font.family: "Corvane Sans"
        font.styleName: "Regular"
        font.pixelSize: Global.getPixelSize(17)
    }

    Rectangle {
        id: btnClose
        objectName: "btnClose"
        anchors.top: parent.top
        anchors.topMargin: Global.getSize(190)
        anchors.horizontalCenter: parent.horizontalCenter
        width: Global.getSize(370)
        height: Global.getSize(70)
        radius: height / 2
        border.width: 2
        border.color: Global.colorAltRed
        gradient: Gradient {
            GradientStop {
                position: 0.0
                color: Global.colorRed
            }
            GradientStop {
                position: 1.0
                color: Global.colorAltRed
            }
        }

        Label {
            anchors.centerIn: parent
            text: qsTr("Close")
            color: Global.colorWhite
            font.family: "Corvane Sans"
            font.styleName: "Regular"
            font.bold: true
            font.pixelSize: Global.getPixelSize(19)
        }

        MouseArea {
            objectName: "maClose"
            anchors.fill: parent
            onClicked: root.close()
        }
    }
}
