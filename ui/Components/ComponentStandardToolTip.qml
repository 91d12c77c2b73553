import QtQuick
import QtQuick.Controls
import Corvane

// The tooltip the screens share: shown at once while its mouse area has the pointer, in the
// control's default place above it.
ToolTip {
    id: root

    property MouseArea mouseArea: null
    property string tipText: ""

    visible: mouseArea !== null && mouseArea.containsMouse
    delay: 0

    contentItem: Label {
        text: root.tipText
        textFormat: Text.PlainText
        color: Global.colorCharcoal
        font.pixelSize: Global.getPixelSize(12)
    }

    background: Rectangle {
        color: Global.colorAltWhite
        border.color: Global.colorGreenBorder
    }
}
