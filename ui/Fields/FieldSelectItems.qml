pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Corvane

// Several records of one model, chosen one at a time from the drop-down. The choice is the ids in
// the order chosen, joined by "|"; the strip shows the chosen records in the model's order.
Item {
    id: root

    property string strName: ""
    property string strHintText: ""
    property alias model: popupFieldSelect.model
    property string selectedListId: ""

    function chosenIds() {
        return selectedListId.length > 0 ? selectedListId.split("|") : []
    }

    function isChosen(id) {
        return chosenIds().some(piece => parseInt(piece, 10) === id)
    }

    function addId(newId) {
        if (selectedListId.length === 0)
            selectedListId = String(newId)
        else if (!isChosen(newId))
            selectedListId = selectedListId + "|" + newId
    }

    function removeId(id) {
        selectedListId = chosenIds().filter(piece => parseInt(piece, 10) !== id).join("|")
    }

    height: Global.getSize(62)

    Label {
        id: lblName
        objectName: "lblName"

        x: Global.getSize(10)
        y: Global.getSize(10)
        text: root.strName
        color: Global.colorGrey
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
            id: itemHint
            objectName: "itemHint"

            anchors.left: parent.left
            anchors.leftMargin: Global.getSize(10)
            anchors.right: itemAction.left
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            visible: root.selectedListId.length === 0

            Label {
                objectName: "lblHint"

                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                elide: Text.ElideRight
                text: root.strHintText
                color: Global.colorLightGrey
                font.family: "Corvane Sans"
                font.styleName: "Regular"
                font.pixelSize: Global.getPixelSize(17)
            }
        }

        ListView {
            id: lvSelected
            objectName: "lvSelected"

            anchors.fill: itemHint
            visible: root.selectedListId.length > 0
            orientation: ListView.Horizontal
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            model: root.model

            delegate: Item {
                id: itemSelected

                required property int elId
                required property string elName
                readonly property bool isShown: root.selectedListId, root.isChosen(elId)

                objectName: "itemSelected"
                width: isShown ? lblSelected.implicitWidth + Global.getSize(15) : 0
                height: ListView.view.height
                visible: isShown

                Label {
                    id: lblSelected
                    objectName: "lblSelected"

                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: itemSelected.elName
                    color: Global.colorGrey
                    font.family: "Corvane Sans"
                    font.styleName: "Regular"
                    font.underline: true
                    font.pixelSize: Global.getPixelSize(17)
                }

                Repeater {
                    model: [45, -45]

                    Rectangle {
                        required property int modelData

                        x: itemSelected.width - Global.getSize(8)
                        anchors.verticalCenter: parent.verticalCenter
                        anchors.verticalCenterOffset: Global.getSize(2)
                        width: Global.getSize(7)
                        height: Global.getSize(2)
                        rotation: modelData
                        antialiasing: true
                        color: Global.colorGrey
                    }
                }

                MouseArea {
                    objectName: "maSelected"

                    anchors.fill: parent
                    onClicked: root.removeId(itemSelected.elId)
                }
            }
        }

        Item {
            id: itemAction
            objectName: "itemAction"

            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            width: height

            Image {
                objectName: "imgSelect"

                anchors.centerIn: parent
                height: Global.getSize(14.7)
                width: height
                fillMode: Image.PreserveAspectFit
                sourceSize.height: Math.max(1, Math.ceil(height))
                source: "qrc:/icons/window/select.svg"
            }

            MouseArea {
                objectName: "maAction"

                anchors.fill: parent
                onClicked: popupFieldSelect.open()
            }
        }

        PopupFieldSelect {
            id: popupFieldSelect
            objectName: "popupFieldSelect"

            x: 0
            y: itemValue.height
            width: itemValue.width
            itemHeight: Global.getSize(37.2)

            onSignalNewId: newId => root.addId(newId)
        }
    }

    Rectangle {
        objectName: "bottomBorder"

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 2
        color: Global.colorLightGrey
    }
}
