import QtQuick
import QtQuick.Controls
import Corvane

// The offline strip of the title-bar row. A click anywhere hides it for the rest of the run:
// the click replaces the visibility binding that its holder gives it.
Rectangle {
    id: root

    radius: Global.getSize(2)
    color: Global.colorLightRed
    border.width: 1
    border.color: Global.colorRed

    Label {
        id: message
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.leftMargin: Global.getSize(55)
        anchors.bottomMargin: Global.getSize(5)
        font.pixelSize: Global.getPixelSize(11)
        color: Global.colorRed
        textFormat: Text.PlainText
        text: qsTr("Internet is currently unavailable. Please try again when internet is available or on") + " "
    }

    Label {
        anchors.left: message.right
        anchors.verticalCenter: message.verticalCenter
        font.pixelSize: Global.getPixelSize(11)
        font.bold: true
        font.underline: true
        color: Global.colorRed
        textFormat: Text.PlainText
        text: Gui.webAppHost()
    }

    Image {
        anchors.right: parent.right
        anchors.rightMargin: Global.getSize(5)
        anchors.verticalCenter: parent.verticalCenter
        height: Global.getSize(10)
        fillMode: Image.PreserveAspectFit
        sourceSize.height: height
        source: "qrc:/icons/timer/hide_internet_problem.svg"
    }

    MouseArea {
        objectName: "maHideInternetProblem"
        anchors.fill: parent
        onClicked: root.visible = false
    }
}
