import QtQuick
import QtQuick.Controls
import Corvane

// The main action of a secondary window: a pill filled with a vertical gradient, an optional icon
// in a square at its left end, and a white label (in the right half when there is an icon).
Rectangle {
    id: root

    property string text: ""
    property url iconSource: ""
    property color colorTop: Global.colorGreen
    property color colorBottom: Global.colorAltGreen
    property color colorBorder: Global.colorAltGreen
    // Notices keep their colours under the pointer.
    property bool isHoverSwap: true
    // While what the button asked for is under way it takes no clicks and says so.
    property bool isBusy: false
    readonly property bool hasIcon: String(iconSource) !== ""
    readonly property bool isHovered: maClick.containsMouse
    readonly property alias lblText: lblText

    signal clicked()

    width: Global.getSize(390)
    height: Global.getSize(70)
    radius: height / 2
    opacity: isBusy ? 0.6 : 1
    border.width: 2
    border.color: root.colorBorder
    gradient: Gradient {
        GradientStop {
            position: 0.0
            color: root.isHoverSwap && root.isHovered ? root.colorBottom : root.colorTop
        }
        GradientStop {
            position: 1.0
            color: root.isHoverSwap && root.isHovered ? root.colorTop : root.colorBottom
        }
    }

    Item {
        id: iconCell
        objectName: "iconCell"
        visible: root.hasIcon
        width: root.height
        height: root.height

        Image {
            anchors.centerIn: parent
            height: Global.getSize(30)
            width: height * (implicitHeight > 0 ? implicitWidth / implicitHeight : 1)
            fillMode: Image.PreserveAspectFit
            source: root.iconSource
            sourceSize.height: Math.max(1, Math.round(height))
        }
    }

    Item {
        id: labelArea
        x: root.hasIcon ? root.width / 2 : 0
        width: root.hasIcon ? root.width / 2 : root.width
        height: root.height

        Label {
            id: lblText
            objectName: "lblText"
            anchors.centerIn: parent
            text: root.text
            textFormat: Text.PlainText
            color: Global.colorWhite
            font.family: "Corvane Sans"
            font.styleName: "Regular"
            font.bold: true
            font.pixelSize: Global.getPixelSize(19)
        }
    }

    MouseArea {
        id: maClick
        objectName: "maClick"
        anchors.fill: parent
        enabled: !root.isBusy
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}
