pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Corvane

// Searchable list under a choice row. It does not know the row's current choice; a click hands the
// record back through signalNewId. The search text is kept between openings on purpose: only the
// owner empties it, through tiSearchAlias.
Popup {
    id: root

    property int maxVisibleItems: 6
    readonly property int visibleItems: Math.min(lvMain.modelCount, maxVisibleItems)
    property real itemHeight: 0
    property alias model: lvMain.model
    property alias tiSearchAlias: tiSearch
    property bool isTaskName: false
    property bool isSecret: false

    signal signalNewId(int newId, string newName)

    height: Global.getSize(50) + lvMain.height + Global.getSize(16)
    padding: 0
    background: Item {}

    contentItem: Rectangle {
        color: Global.colorWhite

        Item {
            id: searchArea
            objectName: "searchArea"

            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            height: Global.getSize(50)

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
                id: rectSearch

                anchors.horizontalCenter: parent.horizontalCenter
                y: Global.getSize(8)
                width: parent.width * 0.9
                height: Global.getSize(45)
                radius: Global.getSize(6)
                color: Global.colorAltWhite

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
                    font.styleName: "Regular"
                    font.pixelSize: Global.getPixelSize(14)

                    // Keeps the field from taking the focus back when its window is activated again.
                    onActiveFocusChanged: {
                        if (!activeFocus)
                            focus = false
                    }
                    Keys.onShortcutOverride: event => event.accepted = event.key === Qt.Key_Escape
                    Keys.onEscapePressed: focus = false
                }
            }
        }

        ListView {
            id: lvMain
            objectName: "lvMain"

            readonly property int modelCount: count

            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: searchArea.bottom
            height: root.itemHeight * Math.min(root.visibleItems, 6)
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            delegate: Rectangle {
                id: rowItem

                required property int index
                required property var model
                readonly property string shownName: {
                    const name = root.isTaskName ? model.elTaskName : model.elName
                    return name === undefined || name === null ? "" : String(name)
                }
                readonly property bool isShown: tiSearch.text.length === 0
                    || shownName.toLowerCase().includes(tiSearch.text.toLowerCase())

                objectName: "row" + index
                width: ListView.view.width
                height: isShown ? root.itemHeight : 0
                visible: isShown
                color: mareaMain.pressed ? Global.colorLightGreen : Global.colorWhite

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

                ComponentBottomBorder {}

                Label {
                    objectName: "lblRow"

                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.leftMargin: Global.getSize(10)
                    anchors.rightMargin: Global.getSize(15)
                    anchors.verticalCenter: parent.verticalCenter
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    text: rowItem.shownName
                    color: Global.colorGrey
                    font.family: "Corvane Sans"
                    font.styleName: "Regular"
                    font.pixelSize: Global.getPixelSize(17)
                }

                MouseArea {
                    id: mareaMain
                    objectName: "mareaMain"

                    anchors.fill: parent
                    onClicked: {
                        const id = rowItem.model.elId
                        root.signalNewId(id === undefined ? 0 : id, rowItem.shownName)
                        root.close()
                    }
                }
            }
        }
    }
}
