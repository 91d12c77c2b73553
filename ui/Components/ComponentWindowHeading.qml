import QtQuick
import QtQuick.Controls
import Corvane

// A secondary window's title inside its content: 32 px grey text just below the title strip,
// either 10 from the left of its row or centred on it.
Item {
    id: root

    property string text: ""
    property bool isCentred: false
    // Empty: the application's default font.
    property string fontFamily: "Corvane Sans"
    property color color: Global.colorGrey
    readonly property alias lblHeading: lblHeading

    width: Global.getSize(390)
    height: Global.getSize(88)

    Label {
        id: lblHeading
        objectName: "lblHeading"
        x: root.isCentred ? (root.width - width) / 2 : Global.getSize(10)
        y: Global.getSize(39)
        text: root.text
        textFormat: Text.PlainText
        color: root.color
        font.family: root.fontFamily !== "" ? root.fontFamily : Application.font.family
        font.styleName: root.fontFamily !== "" ? "Regular" : ""
        font.pixelSize: Global.getPixelSize(32)
    }
}
