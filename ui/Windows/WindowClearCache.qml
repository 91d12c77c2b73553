import QtQuick
import QtQuick.Controls
import "../Components"

// Asks before the cache is cleared. "Yes" hands the clearing to the host through approved();
// when the clearing fails the confirmation stays and says so, instead of closing as if done.
ComponentWindowFrame {
    id: root
    objectName: "wndClearCache"

    property bool clearFailed: false
    // Only a failure of the clearing that this confirmation asked for is reported here.
    property bool clearing: false

    signal approved()

    function showEx() {
        clearFailed = false
        showCentered()
    }

    function confirm() {
        clearFailed = false
        clearing = true
        approved()
        clearing = false
        if (!clearFailed)
            close()
    }

    width: Math.trunc(global.getSize(420))
    height: Math.trunc(global.getSize(clearFailed ? 270 : 240))
    isMinimizeEnabled: true
    showBorders: false

    Connections {
        target: Prefs

        function onCacheClearFailed() {
            if (root.clearing)
                root.clearFailed = true
        }
    }

    Label {
        id: lblHeader
        objectName: "lblHeader"
        anchors.top: parent.top
        anchors.topMargin: global.getSize(50)
        anchors.horizontalCenter: parent.horizontalCenter
        horizontalAlignment: Text.AlignHCenter
        text: qsTr("Are you sure?")
        color: global.colorGrey
        font.family: "Corvane Sans"
        font.styleName: "Regular"
        font.pixelSize: Math.max(1, Math.round(global.getSize(32)))
    }

    Label {
        id: lblMessage
        objectName: "lblMessage"
        anchors.top: parent.top
        anchors.topMargin: global.getSize(100)
        anchors.horizontalCenter: parent.horizontalCenter
        horizontalAlignment: Text.AlignHCenter
        text: qsTr("Saved lists and your sign-in will be removed.") + "\n" + qsTr("Tracked time not yet uploaded is kept.")
        color: global.colorGrey
        font.family: "Corvane Sans"
        font.styleName: "Regular"
        font.pixelSize: Math.max(1, Math.round(global.getSize(18)))
    }

    Row {
        id: rowButtons
        anchors.top: parent.top
        anchors.topMargin: global.getSize(170)
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: global.getSize(24)

        Rectangle {
            id: btnYes
            objectName: "btnYes"
            width: global.getSize(100)
            height: global.getSize(45)
            radius: global.getSize(10)
            color: "transparent"
            border.width: global.getSize(2)
            border.color: maYes.containsMouse ? global.colorRed : global.colorGrey

            Label {
                anchors.centerIn: parent
                text: qsTr("Yes")
                color: btnYes.border.color
                font.family: "Corvane Sans"
                font.styleName: "Regular"
                font.pixelSize: Math.max(1, Math.round(global.getSize(24)))
            }

            MouseArea {
                id: maYes
                objectName: "maYes"
                anchors.fill: parent
                hoverEnabled: true
                onClicked: root.confirm()
            }
        }

        Rectangle {
            id: btnNo
            objectName: "btnNo"
            width: global.getSize(100)
            height: global.getSize(45)
            radius: global.getSize(10)
            color: "transparent"
            border.width: global.getSize(2)
            border.color: maNo.containsMouse ? global.colorGreen : global.colorGrey

            Label {
                anchors.centerIn: parent
                text: qsTr("No")
                color: btnNo.border.color
                font.family: "Corvane Sans"
                font.styleName: "Regular"
                font.pixelSize: Math.max(1, Math.round(global.getSize(24)))
            }

            MouseArea {
                id: maNo
                objectName: "maNo"
                anchors.fill: parent
                hoverEnabled: true
                onClicked: root.close()
            }
        }
    }

    Label {
        id: lblFailed
        objectName: "lblFailed"
        visible: root.clearFailed
        anchors.top: rowButtons.bottom
        anchors.topMargin: global.getSize(10)
        anchors.horizontalCenter: parent.horizontalCenter
        text: qsTr("The cache could not be cleared completely.")
        color: global.colorRed
        font.family: "Corvane Sans"
        font.styleName: "Regular"
        font.pixelSize: Math.max(1, Math.round(global.getSize(14)))
    }
}
