import QtQuick
import QtQuick.Controls
import Corvane

// Shows itself while the service cannot be reached; its last line links to the web application,
// whose host name comes from the same build setting that the link opens.
Rectangle {
    id: root

    visible: Base.isOffline
    height: Global.getSize(77)
    radius: Global.getSize(10)
    color: Global.colorLightRed
    border.width: 1
    border.color: Global.colorRed

    Column {
        anchors.centerIn: parent
        spacing: 0

        Label {
            id: lblLine1
            objectName: "lblLine1"

            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Internet is currently unavailable. Please try")
            color: Global.colorRed
            font.family: "Corvane Sans"
            font.styleName: "Regular"
            font.pixelSize: Global.getPixelSize(15)
        }

        Label {
            id: lblLine2
            objectName: "lblLine2"

            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("again when internet is available or on")
            color: Global.colorRed
            font.family: "Corvane Sans"
            font.styleName: "Regular"
            font.pixelSize: Global.getPixelSize(15)
        }

        Label {
            id: lblLink
            objectName: "lblLink"

            anchors.horizontalCenter: parent.horizontalCenter
            text: Gui.webAppHost()
            textFormat: Text.PlainText
            color: Global.colorRed
            font.family: "Corvane Sans"
            font.styleName: "Regular"
            font.underline: true
            font.pixelSize: Global.getPixelSize(15)

            MouseArea {
                id: maLink
                objectName: "maLink"

                anchors.fill: parent
                onClicked: Gui.openUrlCorvane()
            }
        }
    }
}
