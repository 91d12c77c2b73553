import QtQuick
import QtQuick.Controls

// One-line text row of the task forms. It only holds the text: the window fills it, reads it and
// decides when the row warns.
Item {
    id: root

    property string strName: ""
    property string strHintText: ""
    property color colorName: global.colorGrey
    property bool isWarnState: false
    property alias valueText: tiValue.text

    function moveCursorToTheLeft() {
        tiValue.cursorPosition = 0
    }

    height: global.getSize(62)

    Label {
        id: lblName
        objectName: "lblName"

        x: global.getSize(10)
        y: global.getSize(10)
        text: root.strName
        color: root.isWarnState ? global.colorRed : root.colorName
        font.family: "Corvane Sans"
        font.styleName: "Regular"
        font.pixelSize: Math.max(1, Math.round(global.getSize(12)))
    }

    Item {
        id: itemValue

        anchors.fill: parent
        anchors.topMargin: root.height * 0.4

        Item {
            id: itemText

            anchors.left: parent.left
            anchors.leftMargin: global.getSize(10)
            anchors.right: itemAction.left
            anchors.top: parent.top
            anchors.bottom: parent.bottom

            Label {
                id: lblHint
                objectName: "lblHint"

                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                visible: tiValue.text.length === 0
                elide: Text.ElideRight
                text: root.strHintText
                color: global.colorGreyBorder
                font.family: "Corvane Sans"
                font.styleName: "Regular"
                font.pixelSize: Math.max(1, Math.round(global.getSize(17)))
            }

            MouseArea {
                id: maText
                objectName: "maText"

                anchors.fill: parent
                hoverEnabled: true
            }

            TextInput {
                id: tiValue
                objectName: "tiValue"

                anchors.fill: parent
                verticalAlignment: TextInput.AlignVCenter
                clip: true
                selectByMouse: true
                color: global.colorGrey
                font.family: "Corvane Sans"
                font.styleName: "Regular"
                font.pixelSize: Math.max(1, Math.round(global.getSize(17)))
            }

        }

        Item {
            id: itemAction
            objectName: "itemAction"

            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            width: height
        }
    }

    Rectangle {
        id: bottomBorder
        objectName: "bottomBorder"

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 2
        color: root.isWarnState ? global.colorRed
                                : maText.containsMouse ? global.colorGreen : global.colorGreyBorder
    }
}
