pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Corvane

// The "Yes" and "No" pair of a question window: outlined buttons whose outline and word take the
// hover colour.
Row {
    id: root

    // The colour of a hovered "Yes": green for a choice, red for a loss.
    property color yesHoverColor: Global.colorGreen

    signal yes()
    signal no()

    spacing: Global.getSize(24)

    component Choice: Rectangle {
        id: choice

        required property string word
        property color hoverColor: Global.colorGreen
        property string areaName: ""

        signal clicked()

        width: Global.getSize(100)
        height: Global.getSize(45)
        radius: Global.getSize(10)
        color: "transparent"
        border.width: Global.getSize(2)
        border.color: mouseArea.containsMouse ? hoverColor : Global.colorGrey

        Label {
            anchors.centerIn: parent
            text: choice.word
            color: choice.border.color
            font.family: "Corvane Sans"
            font.styleName: "Regular"
            font.pixelSize: Global.getPixelSize(24)
        }

        MouseArea {
            id: mouseArea
            objectName: choice.areaName
            anchors.fill: parent
            hoverEnabled: true
            onClicked: choice.clicked()
        }
    }

    Choice {
        objectName: "btnYes"
        areaName: "maYes"
        word: qsTr("Yes")
        hoverColor: root.yesHoverColor
        onClicked: root.yes()
    }

    Choice {
        objectName: "btnNo"
        areaName: "maNo"
        word: qsTr("No")
        onClicked: root.no()
    }
}
