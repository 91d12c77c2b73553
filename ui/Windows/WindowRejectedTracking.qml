import QtQuick
import QtQuick.Controls
import "../Components"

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

    width: Math.trunc(global.getSize(480))
    height: Math.trunc(messageRect.y + messageRect.height + global.getSize(30))
    isMinimizeEnabled: true

    onVisibleChanged: {
        if (!visible && redisplayable)
            isShown = false
    }

    Label {
        id: lblHeader
        objectName: "lblHeader"
        anchors.top: parent.top
        anchors.topMargin: global.getSize(50)
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: global.getSize(25)
        anchors.rightMargin: global.getSize(25)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        textFormat: Text.PlainText
        text: root.header
        color: global.colorGrey
        font.family: "Corvane Sans"
        font.styleName: "Regular"
        font.pixelSize: Math.max(1, Math.round(global.getSize(32)))
    }

    Rectangle {
        id: messageRect
        objectName: "messageRect"
        anchors.top: lblHeader.bottom
        anchors.topMargin: global.getSize(25)
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: global.getSize(25)
        anchors.rightMargin: global.getSize(25)
        height: lblMessage.implicitHeight + global.getSize(50)
        color: global.colorLightGreen
        border.width: 1
        border.color: global.colorGreenBorder
        radius: global.getSize(10)

        Label {
            id: lblMessage
            objectName: "lblMessage"
            anchors.fill: parent
            anchors.margins: global.getSize(25)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            // The service wrote it: never markup.
            textFormat: Text.PlainText
            text: root.message
            color: global.colorGrey
            font.family: "Corvane Sans"
            font.styleName: "Regular"
            font.pixelSize: Math.max(1, Math.round(global.getSize(18)))
        }
    }
}
