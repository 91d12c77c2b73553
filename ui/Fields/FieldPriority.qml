import QtQuick
import QtQuick.Controls
import org.corvane.Defines 1.0
import Corvane

// The priority row: one of the five levels, or the hint for any value outside them (the create
// window's 6 and a task without priority's 0 alike).
Item {
    id: root

    property color colorName: Global.colorGrey
    property int currentLevel: Defines.PriorityMinValue
    readonly property bool isLevelValid: currentLevel > Defines.PriorityMinValue
                                         && currentLevel < Defines.PriorityMaxValue
    readonly property color lineColor: (maAction.containsMouse || popupFieldSelectPriority.opened)
                                       ? Global.colorGreen : Global.colorGreyBorder

    height: Global.getSize(62)
    enabled: !popupFieldSelectPriority.opened

    Label {
        id: lblName
        objectName: "lblName"

        x: Global.getSize(10)
        y: Global.getSize(10)
        text: qsTr("PRIORITY")
        color: root.colorName
        font.family: "Corvane Sans"
        font.styleName: "Regular"
        font.pixelSize: Global.getPixelSize(12)
    }

    Item {
        id: itemValue
        objectName: "itemValue"

        anchors.fill: parent
        anchors.topMargin: root.height * 0.4

        ComponentPriorityLevel {
            id: priorityLevel
            objectName: "priorityLevel"

            x: Global.getSize(10)
            anchors.verticalCenter: parent.verticalCenter
            currentLevel: root.currentLevel
        }

        Label {
            id: lblHint
            objectName: "lblHint"

            x: Global.getSize(10)
            anchors.verticalCenter: parent.verticalCenter
            visible: !root.isLevelValid
            text: qsTr("Select Priority")
            color: Global.colorGreyBorder
            font.family: "Corvane Sans"
            font.styleName: "Regular"
            font.pixelSize: Global.getPixelSize(17)
        }

        Item {
            id: itemAction
            objectName: "itemAction"

            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            width: height

            ComponentArrow {
                id: arrow
                objectName: "arrow"

                anchors.centerIn: parent
                thinkness: Global.getSize(2.5)
                length: Global.getSize(8)
                isRounded: false
                isVerticalDirection: true
                isForwardDirection: !popupFieldSelectPriority.opened
                colorFill: root.lineColor
            }
        }

        MouseArea {
            id: maAction
            objectName: "maAction"

            anchors.fill: parent
            hoverEnabled: true
            onClicked: popupFieldSelectPriority.open()
        }

        PopupFieldSelectPriority {
            id: popupFieldSelectPriority
            objectName: "popupFieldSelectPriority"

            x: 0
            y: itemValue.height
            width: itemValue.width
            itemHeight: Global.getSize(37.2)

            onSignalNewLevel: newLevel => root.currentLevel = newLevel
        }
    }

    Rectangle {
        id: bottomBorder
        objectName: "bottomBorder"

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 2
        color: root.lineColor
    }
}
