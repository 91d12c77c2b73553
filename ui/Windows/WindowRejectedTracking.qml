import QtQuick
import QtQuick.Controls
import Corvane

// Why the timer did not start or why tracking of the running task stopped. Once shown it does
// not open again until its mark is cleared: by the main window, or, when redisplayable, by
// its own hiding.
ComponentWindowFrame {
    id: root

    property string header: qsTr("Timer could not be started")
    property string message: ""
    property bool isShown: false
    property bool redisplayable: false

    function showEx(strMessage) {
        if (visible || isShown)
            return
        message = strMessage
        showCentered()
        isShown = true
    }

    width: Math.trunc(Global.getSize(480))
    height: Math.trunc(messageRect.y + messageRect.height + Global.getSize(30))
    isMinimizeEnabled: true

    onVisibleChanged: {
        if (!visible && redisplayable)
            isShown = false
    }

    Label {
        id: lblHeader
        objectName: "lblHeader"
        anchors.top: parent.top
        anchors.topMargin: Global.getSize(50)
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: Global.getSize(25)
        anchors.rightMargin: Global.getSize(25)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        textFormat: Text.PlainText
        text: root.header
        color: Global.colorGrey
        font.family: "Corvane Sans"
        font.styleName: "Regular"
        font.pixelSize: Global.getPixelSize(32)
    }

    Rectangle {
        id: messageRect
        objectName: "messageRect"
        anchors.top: lblHeader.bottom
        anchors.topMargin: Global.getSize(25)
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: Global.getSize(25)
        anchors.rightMargin: Global.getSize(25)
        height: lblMessage.implicitHeight + Global.getSize(50)
        color: Global.colorLightGreen
        border.width: 1
        border.color: Global.colorGreenBorder
        radius: Global.getSize(10)

        Label {
            id: lblMessage
            objectName: "lblMessage"
            anchors.fill: parent
            anchors.margins: Global.getSize(25)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            // The service wrote it: never markup.
            textFormat: Text.PlainText
            text: root.message
            color: Global.colorGrey
            font.family: "Corvane Sans"
            font.styleName: "Regular"
            font.pixelSize: Global.getPixelSize(18)
        }
    }
}
