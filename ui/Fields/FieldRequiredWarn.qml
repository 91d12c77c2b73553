import QtQuick
import QtQuick.Controls

// Stands below the task forms' rows; the window shows it while a required value is missing.
Rectangle {
    id: root

    height: global.getSize(34)
    radius: global.getSize(10)
    color: global.colorLightRed
    border.width: 1
    border.color: global.colorRed

    Label {
        id: lblMessage
        objectName: "lblMessage"

        anchors.centerIn: parent
        text: qsTr("* fields required")
        color: global.colorRed
        font.family: "Corvane Sans"
        font.styleName: "Regular"
        font.pixelSize: Math.max(1, Math.round(global.getSize(16)))
    }
}
