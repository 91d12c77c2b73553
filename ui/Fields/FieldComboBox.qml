import QtQuick
import QtQuick.Controls
import Corvane

// Single-choice row. A pick in the drop-down sets currentId before currentName, so a window's
// handler of currentIdChanged still reads the previous name; the row never resets its choice.
Item {
    id: root

    property string strName: ""
    property string strHintText: ""
    property color colorName: Global.colorGrey
    property bool isValueUnderline: false
    property bool isWarnState: false
    property int currentId: 0
    property string currentName: ""
    property alias model: popupFieldSelect.model
    property alias maxVisibleItems: popupFieldSelect.maxVisibleItems
    property alias popupFieldSelectAlias: popupFieldSelect
    readonly property color lineColor: isWarnState ? Global.colorRed
        : (maAction.containsMouse || popupFieldSelect.opened) ? Global.colorGreen
        : Global.colorGreyBorder

    height: Global.getSize(62)
    enabled: !popupFieldSelect.opened

    Label {
        id: lblName
        objectName: "lblName"

        x: Global.getSize(10)
        y: Global.getSize(10)
        text: root.strName
        color: root.isWarnState ? Global.colorRed : root.colorName
        font.family: "Corvane Sans"
        font.styleName: "Regular"
        font.pixelSize: Global.getPixelSize(12)
    }

    Item {
        id: itemValue
        objectName: "itemValue"

        anchors.fill: parent
        anchors.topMargin: root.height * 0.4

        Item {
            id: itemText

            anchors.left: parent.left
            anchors.leftMargin: Global.getSize(10)
            anchors.right: itemAction.left
            anchors.top: parent.top
            anchors.bottom: parent.bottom

            Label {
                id: lblValue
                objectName: "lblValue"

                readonly property bool hasChoice: root.currentId > 0

                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                elide: Text.ElideRight
                textFormat: Text.PlainText
                text: hasChoice ? root.currentName : root.strHintText
                color: hasChoice ? Global.colorGrey : Global.colorGreyBorder
                font.family: "Corvane Sans"
                font.styleName: "Regular"
                font.underline: root.isValueUnderline && hasChoice
                font.pixelSize: Global.getPixelSize(17)
            }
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
                isForwardDirection: !popupFieldSelect.opened
                colorFill: root.lineColor
            }
        }

        MouseArea {
            id: maAction
            objectName: "maAction"

            anchors.fill: parent
            hoverEnabled: true
            onClicked: popupFieldSelect.open()
        }

        PopupFieldSelect {
            id: popupFieldSelect
            objectName: "popupFieldSelect"

            x: 0
            y: itemValue.height
            width: itemValue.width
            itemHeight: Global.getSize(37.2)

            onSignalNewId: (newId, newName) => {
                root.currentId = newId
                root.currentName = newName
            }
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
