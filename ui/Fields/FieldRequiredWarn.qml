import QtQuick
import QtQuick.Controls
import Corvane

// Stands below the task forms' rows; the window shows it while a required value is missing, and
// with another text when the service refused what the form sent. A longer text wraps and the box
// grows with its lines.
Rectangle {
    id: root

    property alias text: lblMessage.text

    height: Global.getSize(34) + Math.max(0, lblMessage.lineCount - 1) * lblMessage.contentHeight
            / Math.max(1, lblMessage.lineCount)
    radius: Global.getSize(10)
    color: Global.colorLightRed
    border.width: 1
    border.color: Global.colorRed

    Label {
        id: lblMessage
        objectName: "lblMessage"

        anchors.centerIn: parent
        width: root.width - Global.getSize(20)
        text: qsTr("* fields required")
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        maximumLineCount: 6
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignHCenter
        color: Global.colorRed
        font.family: "Corvane Sans"
        font.styleName: "Regular"
        font.pixelSize: Global.getPixelSize(16)
    }
}
