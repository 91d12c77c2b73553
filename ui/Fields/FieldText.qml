import QtQuick
import QtQuick.Controls
import Corvane

// One-line text row of the task forms. It only holds the text: the window fills it, reads it and
// decides when the row warns.
Item {
    id: root

    property string strName: ""
    property string strHintText: ""
    property color colorName: Global.colorGrey
    property bool isWarnState: false
    property alias valueText: tiValue.text

    function moveCursorToTheLeft() {
        tiValue.cursorPosition = 0
    }

    height: Global.getSize(62)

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
                id: lblHint
                objectName: "lblHint"

                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                visible: tiValue.text.length === 0
                elide: Text.ElideRight
                text: root.strHintText
                color: Global.colorGreyBorder
                font.family: "Corvane Sans"
                font.styleName: "Regular"
                font.pixelSize: Global.getPixelSize(17)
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
                color: Global.colorGrey
                font.family: "Corvane Sans"
                font.styleName: "Regular"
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
        }
    }

    Rectangle {
        id: bottomBorder
        objectName: "bottomBorder"

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 2
        color: root.isWarnState ? Global.colorRed
                                : maText.containsMouse ? Global.colorGreen : Global.colorGreyBorder
    }
}
