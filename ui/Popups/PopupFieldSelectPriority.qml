pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Corvane

// The five priority levels under the priority row, Highest at the top. The bounds 0 and 6 are
// never offered, and no row is marked: the popup does not know the row's level.
Popup {
    id: root

    property int visibleItems: 5
    property real itemHeight: 0

    signal signalNewLevel(int newLevel)

    height: itemHeight * visibleItems
    padding: 0

    background: Item {
        ListView {
            id: lvMain
            objectName: "lvMain"

            anchors.fill: parent
            interactive: false
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: root.visibleItems

            delegate: Rectangle {
                id: rowItem

                required property int index

                objectName: "row" + index
                width: ListView.view.width
                height: root.itemHeight
                color: mareaMain.pressed ? Global.colorLightGreen : Global.colorWhite

                ComponentPriorityLevel {
                    objectName: "priorityLevel"

                    x: Global.getSize(10)
                    anchors.verticalCenter: parent.verticalCenter
                    currentLevel: rowItem.index + 1
                }

                ComponentBottomBorder {}

                MouseArea {
                    id: mareaMain
                    objectName: "mareaMain"

                    anchors.fill: parent
                    onClicked: {
                        root.signalNewLevel(rowItem.index + 1)
                        root.close()
                    }
                }
            }
        }

        // Drawn over the rows, so that the white list stands apart from a white window.
        Rectangle {
            anchors.left: parent.left
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            width: 1
            z: 1
            color: Global.colorLightGrey
        }

        Rectangle {
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            width: 1
            z: 1
            color: Global.colorLightGrey
        }

        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 1
            z: 1
            color: Global.colorLightGrey
        }
    }
}
