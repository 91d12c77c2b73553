import QtQuick
import QtQuick.Controls
import Corvane

// Tells the member that the service cannot be reached and points to the web application. It
// follows the offline state itself: on every change to offline it places and shows itself, so it
// ends centred whether or not the main window's own handler of the same change ran first.
ComponentWindowFrame {
    id: root

    readonly property bool isInternetProblem: Base.isOffline

    width: Math.trunc(Global.getSize(430))
    height: Math.trunc(Global.getSize(290))
    color: Global.colorRed
    showBorders: false

    onIsInternetProblemChanged: {
        if (isInternetProblem) {
            place(1.5, false)
            bringToFront()
        } else if (visible) {
            close()
        }
    }

    ComponentWindowHeading {
        id: lblHeading
        objectName: "lblHeading"
        width: root.width
        isCentred: true
        color: Global.colorWhite
        text: qsTr("No Internet Connection")
    }

    Label {
        id: lblLine1
        objectName: "lblLine1"
        anchors.horizontalCenter: parent.horizontalCenter
        y: Global.getSize(101)
        text: qsTr("Internet is currently unavailable. Please try")
        textFormat: Text.PlainText
        color: Global.colorWhite
        font.family: "Corvane Sans"
        font.styleName: "Regular"
        font.pixelSize: Global.getPixelSize(17)
    }

    Label {
        id: lblLine2
        objectName: "lblLine2"
        anchors.horizontalCenter: parent.horizontalCenter
        y: Global.getSize(129)
        text: qsTr("again when internet is available or on")
        textFormat: Text.PlainText
        color: Global.colorWhite
        font: lblLine1.font
    }

    Label {
        id: lblLink
        objectName: "lblLink"
        anchors.horizontalCenter: parent.horizontalCenter
        y: Global.getSize(157)
        text: Gui.webAppHost()
        textFormat: Text.PlainText
        color: Global.colorWhite
        font.family: "Corvane Sans"
        font.styleName: "Regular"
        font.bold: true
        font.underline: true
        font.pixelSize: lblLine1.font.pixelSize

        MouseArea {
            objectName: "maLink"
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: Gui.openUrlCorvane()
        }
    }

    ComponentActionButton {
        id: btnWorkOffline
        objectName: "btnWorkOffline"
        anchors.horizontalCenter: parent.horizontalCenter
        y: Global.getSize(190)
        width: Global.getSize(370)
        height: Global.getSize(70)
        colorTop: Global.colorRed
        colorBottom: Global.colorAltRed
        colorBorder: Global.colorAltRed
        isHoverSwap: false
        text: qsTr("Work Off-Line")
        onClicked: root.close()
    }
}
