import QtQuick
import QtQuick.Controls
import Corvane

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

    width: Math.trunc(Global.getSize(420))
    height: Math.trunc(Global.getSize(clearFailed ? 270 : 240))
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
        anchors.topMargin: Global.getSize(50)
        anchors.horizontalCenter: parent.horizontalCenter
        horizontalAlignment: Text.AlignHCenter
        text: qsTr("Are you sure?")
        color: Global.colorGrey
        font.family: "Corvane Sans"
        font.styleName: "Regular"
        font.pixelSize: Global.getPixelSize(32)
    }

    Label {
        id: lblMessage
        objectName: "lblMessage"
        anchors.top: parent.top
        anchors.topMargin: Global.getSize(100)
        anchors.horizontalCenter: parent.horizontalCenter
        horizontalAlignment: Text.AlignHCenter
        text: qsTr("Saved lists and your sign-in will be removed.") + "\n" + qsTr("Tracked time not yet uploaded is kept.")
        color: Global.colorGrey
        font.family: "Corvane Sans"
        font.styleName: "Regular"
        font.pixelSize: Global.getPixelSize(18)
    }

    ComponentYesNoButtons {
        id: rowButtons
        anchors.top: parent.top
        anchors.topMargin: Global.getSize(170)
        anchors.horizontalCenter: parent.horizontalCenter
        yesHoverColor: Global.colorRed
        onYes: root.confirm()
        onNo: root.close()
    }

    Label {
        id: lblFailed
        objectName: "lblFailed"
        visible: root.clearFailed
        anchors.top: rowButtons.bottom
        anchors.topMargin: Global.getSize(10)
        anchors.horizontalCenter: parent.horizontalCenter
        text: qsTr("The cache could not be cleared completely.")
        color: Global.colorRed
        font.family: "Corvane Sans"
        font.styleName: "Regular"
        font.pixelSize: Global.getPixelSize(14)
    }
}
