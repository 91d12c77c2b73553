import QtQuick
import QtQuick.Controls
import Corvane

// Speech bubble pointing at the clock view's "!" mark: no organization is current.
Popup {
    id: root

    // Each opening places the bubble afresh; a resize while it is open leaves it where it is.
    function showEx() {
        x = parent.width - width - 2
        y = parent.height - height - Global.getSize(30)
        open()
    }

    width: Global.getSize(186)
    height: Global.getSize(74)
    padding: 0

    background: Item {
        id: itemBackground

        Rectangle {
            id: rectMainCenter
            objectName: "rectMainCenter"

            anchors.fill: parent
            anchors.bottomMargin: Global.getSize(2)
            radius: Global.getSize(4)
            color: Global.colorLightRed
            border.width: 1
            border.color: Global.colorRed

            Label {
                id: lblMessage
                objectName: "lblMessage"

                anchors.centerIn: parent
                horizontalAlignment: Text.AlignHCenter
                color: Global.colorRed
                font.family: "Corvane Sans"
                font.styleName: "Regular"
                font.pixelSize: Global.getPixelSize(11)
                text: qsTr("No Organization found.\nGo to Settings\nand select your organization")
            }

            Image {
                id: imgPreferences
                objectName: "imgPreferences"

                anchors.right: parent.right
                anchors.rightMargin: Global.getSize(40)
                anchors.verticalCenter: parent.verticalCenter
                anchors.verticalCenterOffset: Global.getSize(1)
                width: Global.getSize(10)
                height: width
                sourceSize.width: Math.max(1, Math.ceil(width))
                sourceSize.height: Math.max(1, Math.ceil(height))
                source: "qrc:/icons/timer/preferences_red.svg"
            }
        }

        Rectangle {
            id: rectPointer
            objectName: "rectPointer"

            x: itemBackground.width - Global.getSize(8) - width
            y: itemBackground.height - height
            width: Global.getSize(14)
            height: width
            rotation: 45
            antialiasing: true
            color: Global.colorLightRed
            border.width: 1
            border.color: Global.colorRed
        }

        Rectangle {
            id: rectPointerCover
            objectName: "rectPointerCover"

            x: rectMainCenter.width - Global.getSize(6) - width
            y: rectMainCenter.height - 1 - height
            width: Global.getSize(20)
            height: Global.getSize(14)
            color: Global.colorLightRed
        }
    }
}
