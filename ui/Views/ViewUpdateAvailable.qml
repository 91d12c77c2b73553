import QtQuick
import Corvane

// The red banner that announces a newer version; the main window decides what a click does.
Rectangle {
    id: root

    property bool canBeShown: false

    signal contentClicked()

    color: Global.colorRed

    Row {
        anchors.centerIn: parent
        spacing: Global.getSize(18)

        Text {
            id: txtBanner
            objectName: "txtBanner"
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("There is a New Update is Available")
            color: Global.colorWhite
            font.family: "Corvane Sans"
            font.styleName: "Regular"
            font.pixelSize: Global.getPixelSize(14)
        }

        Image {
            anchors.verticalCenter: parent.verticalCenter
            width: Global.getSize(18)
            fillMode: Image.PreserveAspectFit
            source: "qrc:/icons/window/arrow_white.svg"
        }
    }

    MouseArea {
        objectName: "maUpdateBanner"
        anchors.fill: parent
        onClicked: root.contentClicked()
    }
}
