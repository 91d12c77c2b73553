import QtQuick
import QtQuick.Controls

// Speech bubble pointing at the clock view's "!" mark: no organization is current.
Popup {
    id: root

    // Each opening places the bubble afresh; a resize while it is open leaves it where it is.
    function showEx() {
        x = parent.width - width - 2
        y = parent.height - height - global.getSize(30)
        open()
    }

    width: global.getSize(186)
    height: global.getSize(74)
    padding: 0

    background: Item {
        id: itemBackground

        Rectangle {
            id: rectMainCenter
            objectName: "rectMainCenter"

            anchors.fill: parent
            anchors.bottomMargin: global.getSize(2)
            radius: global.getSize(4)
            color: global.colorLightRed
            border.width: 1
            border.color: global.colorRed

            Label {
                id: lblMessage
                objectName: "lblMessage"

                anchors.centerIn: parent
                horizontalAlignment: Text.AlignHCenter
                color: global.colorRed
                font.family: "Corvane Sans"
                font.styleName: "Regular"
                font.pixelSize: Math.max(1, Math.round(global.getSize(11)))
                text: qsTr("No Organization found.\nGo to Settings\nand select your organization")
            }

            Image {
                id: imgPreferences
                objectName: "imgPreferences"

                anchors.right: parent.right
                anchors.rightMargin: global.getSize(40)
                anchors.verticalCenter: parent.verticalCenter
                anchors.verticalCenterOffset: global.getSize(1)
                width: global.getSize(10)
                height: width
                sourceSize.width: Math.max(1, Math.ceil(width))
                sourceSize.height: Math.max(1, Math.ceil(height))
                source: "qrc:/icons/timer/preferences_red.svg"
            }
        }

        Rectangle {
            id: rectPointer
            objectName: "rectPointer"

            x: itemBackground.width - global.getSize(8) - width
            y: itemBackground.height - height
            width: global.getSize(14)
            height: width
            rotation: 45
            antialiasing: true
            color: global.colorLightRed
            border.width: 1
            border.color: global.colorRed
        }

        Rectangle {
            id: rectPointerCover
            objectName: "rectPointerCover"

            x: rectMainCenter.width - global.getSize(6) - width
            y: rectMainCenter.height - 1 - height
            width: global.getSize(20)
            height: global.getSize(14)
            color: global.colorLightRed
        }
    }
}
