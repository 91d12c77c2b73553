pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Corvane

// Searchable drop-down of the task list's client and project filters. The choice leaves only
// through currentId and currentName; the name is written first so that a handler of
// currentIdChanged already reads the new name.
Popup {
    id: root

    property bool isClientDropdown: true
    property int visibleItems: Math.min(lvMain.modelCount, 6)
    property int currentId: 0
    property real itemHeight: 0
    property string currentName: ""
    property string defaultName: ""
    property alias model: lvMain.model
    property alias searchText: tiSearch.text

    function choose(name, id) {
        currentName = name
        currentId = id
        close()
    }

    height: itemHeight * (visibleItems + 2.5)
    padding: 0
    background: Item {}

    contentItem: Rectangle {
        id: rectContent

        color: Global.colorWhite

        Item {
            id: searchArea
            objectName: "searchArea"

            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            height: root.itemHeight * 1.5

            Rectangle {
                anchors.fill: parent
                anchors.leftMargin: Global.getSize(10)
                anchors.rightMargin: Global.getSize(10)
                anchors.topMargin: Global.getSize(8)
                anchors.bottomMargin: Global.getSize(8)
                radius: Global.getSize(6)
                color: Global.colorAltWhite
            }

            TextInput {
                id: tiSearch
                objectName: "tiSearch"

                anchors.fill: parent
                anchors.leftMargin: Global.getSize(12)
                anchors.rightMargin: Global.getSize(12)
                verticalAlignment: TextInput.AlignVCenter
                clip: true
                color: Global.colorGrey
                selectByMouse: true
                font.family: "Corvane Sans"
                font.bold: true
                font.pixelSize: Global.getPixelSize(14)

                onTextChanged: {
                    if (root.isClientDropdown)
                        Models.filterClientsByKeyword(text)
                    else
                        Models.filterProjectsByKeyword(text)
                }
                // A reopened popup must not start with the field focused.
                onActiveFocusChanged: {
                    if (!activeFocus)
                        focus = false
                }
                Keys.onShortcutOverride: event => event.accepted = event.key === Qt.Key_Escape
                Keys.onEscapePressed: focus = false
            }
        }

        Rectangle {
            id: rectSelectAll
            objectName: "rectSelectAll"

            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: searchArea.bottom
            height: root.itemHeight
            clip: true
            color: maSelectAll.containsMouse ? Global.colorGreyHovered : Global.colorWhite

            Label {
                id: lblSelectAll
                objectName: "lblSelectAll"

                anchors.left: parent.left
                anchors.leftMargin: Global.getSize(12)
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - anchors.leftMargin
                elide: Text.ElideRight
                text: root.isClientDropdown ? qsTr("ALL CLIENTS") : qsTr("ALL PROJECTS")
                color: root.currentId === 0 ? Global.colorGreen : Global.colorGrey
                font.family: "Corvane Sans"
                font.bold: true
                font.pixelSize: Global.getPixelSize(14)
            }

            MouseArea {
                id: maSelectAll
                objectName: "maSelectAll"

                anchors.fill: parent
                hoverEnabled: true
                onClicked: root.choose(root.defaultName, 0)
            }
        }

        ListView {
            id: lvMain
            objectName: "lvMain"

            readonly property int modelCount: count

            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: rectSelectAll.bottom
            height: root.itemHeight * root.visibleItems
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            delegate: Rectangle {
                id: rowItem

                required property int index
                required property int elId
                required property string elName

                objectName: "row" + index
                width: ListView.view.width
                height: root.itemHeight
                color: maRow.containsMouse ? Global.colorGreyHovered : Global.colorWhite

                Item {
                    anchors.fill: parent
                    anchors.leftMargin: Global.getSize(15)
                    anchors.rightMargin: Global.getSize(15)

                    Label {
                        objectName: "lblRow"

                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width
                        elide: Text.ElideRight
                        textFormat: Text.PlainText
                        text: rowItem.elName
                        color: rowItem.elId === root.currentId ? Global.colorGreen : Global.colorGrey
                        font.family: "Corvane Sans"
                        font.bold: true
                        font.pixelSize: Global.getPixelSize(14)
                    }

                    MouseArea {
                        id: maRow
                        objectName: "maRow"

                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: root.choose(rowItem.elName, rowItem.elId)
                    }
                }

                ComponentBottomBorder {}
            }
        }

        Rectangle {
            anchors.left: parent.left
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            width: 1
            color: Global.colorLightGrey
        }

        Rectangle {
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            width: 1
            color: Global.colorLightGrey
        }

        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 1
            color: Global.colorLightGrey
        }
    }
}
