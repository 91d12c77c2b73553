import QtQuick
import QtQuick.Controls
import Corvane

// Stands below the task forms' rows; the window shows it while a required value is missing.
Rectangle {
    id: root

    height: Global.getSize(34)
    radius: Global.getSize(10)
    color: Global.colorLightRed
    border.width: 1
    border.color: Global.colorRed

    Label {
        id: lblMessage
        objectName: "lblMessage"

        anchors.centerIn: parent
        text: qsTr("* fields required")
        color: Global.colorRed
        font.family: "Corvane Sans"
        font.styleName: "Regular"
        font.pixelSize: Global.getPixelSize(16)
    }
}
