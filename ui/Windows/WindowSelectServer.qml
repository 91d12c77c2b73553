import QtQuick
import QtQuick.Controls
import Corvane

// Offered after a sign-in that the service marks for testing: staging or production. The
// choice stays in isStaged, which the main window reads when the window hides; every way of
// closing but "Yes" keeps production.
ComponentWindowFrame {
    id: root

    property bool isStaged: false

    function showEx() {
        isStaged = false
        showCentered()
    }

    // The main window acts on the hide; the window's own switch after it then changes nothing.
    function answer(staged) {
        isStaged = staged
        close()
        if (staged)
            Base.isStaged = true
    }

    width: Math.trunc(Global.getSize(420))
    height: Math.trunc(Global.getSize(240))
    isMinimizeEnabled: true

    Label {
        id: lblHeader
        objectName: "lblHeader"
        anchors.top: parent.top
        anchors.topMargin: Global.getSize(50)
        anchors.horizontalCenter: parent.horizontalCenter
        horizontalAlignment: Text.AlignHCenter
        text: qsTr("Switch to Staging?")
        color: Global.colorGrey
        font.family: "Corvane Sans"
        font.styleName: "Regular"
        font.pixelSize: Global.getPixelSize(32)
    }

    Label {
        id: lblQuestion
        objectName: "lblQuestion"
        anchors.top: parent.top
        anchors.topMargin: Global.getSize(100)
        anchors.horizontalCenter: parent.horizontalCenter
        width: Global.getSize(360)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: qsTr("Do you want to use staging server instead of production?")
        color: Global.colorGrey
        font.family: "Corvane Sans"
        font.styleName: "Regular"
        font.pixelSize: Global.getPixelSize(18)
    }

    ComponentYesNoButtons {
        anchors.top: parent.top
        anchors.topMargin: Global.getSize(170)
        anchors.horizontalCenter: parent.horizontalCenter
        onYes: root.answer(true)
        onNo: root.answer(false)
    }
}
