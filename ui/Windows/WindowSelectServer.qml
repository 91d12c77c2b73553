import QtQuick
import QtQuick.Controls
import "../Components"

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

    width: Math.trunc(global.getSize(420))
    height: Math.trunc(global.getSize(240))
    isMinimizeEnabled: true

    Label {
        id: lblHeader
        objectName: "lblHeader"
        anchors.top: parent.top
        anchors.topMargin: global.getSize(50)
        anchors.horizontalCenter: parent.horizontalCenter
        horizontalAlignment: Text.AlignHCenter
        text: qsTr("Switch to Staging?")
        color: global.colorGrey
        font.family: "Corvane Sans"
        font.styleName: "Regular"
        font.pixelSize: Math.max(1, Math.round(global.getSize(32)))
    }

    Label {
        id: lblQuestion
        objectName: "lblQuestion"
        anchors.top: parent.top
        anchors.topMargin: global.getSize(100)
        anchors.horizontalCenter: parent.horizontalCenter
        width: global.getSize(360)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: qsTr("Do you want to use staging server instead of production?")
        color: global.colorGrey
        font.family: "Corvane Sans"
        font.styleName: "Regular"
        font.pixelSize: Math.max(1, Math.round(global.getSize(18)))
    }

    Row {
        anchors.top: parent.top
        anchors.topMargin: global.getSize(170)
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: global.getSize(24)

        Repeater {
            model: [
                { "name": "Yes", "text": qsTr("Yes"), "staged": true },
                { "name": "No", "text": qsTr("No"), "staged": false }
            ]

            delegate: Rectangle {
                id: button

                required property var modelData

                objectName: "btn" + modelData.name
                width: global.getSize(100)
                height: global.getSize(45)
                radius: global.getSize(10)
                color: "transparent"
                border.width: global.getSize(2)
                border.color: maButton.containsMouse ? global.colorGreen : global.colorGrey

                Label {
                    anchors.centerIn: parent
                    text: button.modelData.text
                    color: button.border.color
                    font.family: "Corvane Sans"
                    font.styleName: "Regular"
                    font.pixelSize: Math.max(1, Math.round(global.getSize(24)))
                }

                MouseArea {
                    id: maButton
                    objectName: "ma" + button.modelData.name
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: {
                        root.isStaged = button.modelData.staged
                        root.close()
                        // The main window has already switched on the hide; this changes nothing
                        // then, and only the staging answer makes it.
                        if (button.modelData.staged)
                            Base.setIsStaged(true)
                    }
                }
            }
        }
    }
}
