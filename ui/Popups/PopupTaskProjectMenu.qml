pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import org.corvane.Defines 1.0
import Corvane

// Two-row menu for adding a task or a project; whoever declares it places and opens it. Every
// visible part belongs to the background, so the fade-in covers the whole menu.
Popup {
    id: root

    property int anchorMargin: 0

    function requestWindow(appWindow) {
        Gui.showWindow(appWindow, 0)
        close()
    }

    width: Global.getSize(180)
    height: itemItems.height + 2 * itemMain.borderRadius
    padding: 0

    onOpened: timerOpacity.start()
    onClosed: {
        timerOpacity.stop()
        itemMain.opacity = 0.1
    }

    Timer {
        id: timerOpacity

        interval: 25
        repeat: true
        onTriggered: {
            itemMain.opacity += 0.1
            if (itemMain.opacity >= 1)
                stop()
        }
    }

    background: Item {
        id: itemMain
        objectName: "itemMain"

        readonly property real borderRadius: Global.getSize(9)

        opacity: 0.1

        Rectangle {
            id: rectHeader
            objectName: "rectHeader"

            anchors.left: parent.left
            anchors.top: parent.top
            anchors.right: parent.right
            height: 2 * itemMain.borderRadius
            radius: height / 2
            color: Global.colorBlue

            MouseArea {
                anchors.fill: parent
                onClicked: root.requestWindow(Defines.WindowCreateNewTask)
            }
        }

        Rectangle {
            objectName: "rectPointer"

            anchors.top: parent.top
            anchors.right: parent.right
            anchors.rightMargin: root.anchorMargin
            width: Global.getSize(20)
            height: width
            rotation: 45
            antialiasing: true
            color: Global.colorBlue
        }

        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: itemMain.borderRadius
            anchors.rightMargin: itemMain.borderRadius
            anchors.top: rectHeader.top
            anchors.topMargin: 1
            height: Global.getSize(30)
            color: Global.colorBlue
        }

        Rectangle {
            anchors.top: parent.top
            anchors.topMargin: Global.getSize(5)
            anchors.right: parent.right
            anchors.rightMargin: Global.getSize(5)
            width: Global.getSize(15)
            height: width
            color: Global.colorBlue
        }

        Rectangle {
            id: rectFooter
            objectName: "rectFooter"

            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 2 * itemMain.borderRadius
            radius: height / 2
            color: Global.colorAltGreen

            MouseArea {
                anchors.fill: parent
                onClicked: root.requestWindow(Defines.WindowCreateNewProject)
            }
        }

        Column {
            id: columnMain

            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.topMargin: itemMain.borderRadius

            Item {
                id: itemItems
                objectName: "itemItems"

                readonly property real itemHeight: Global.getSize(43)

                width: parent.width
                height: itemHeight * repMenuItems.modelCount

                Repeater {
                    id: repMenuItems

                    readonly property int modelCount: count

                    model: [
                        { name: qsTr("Add New Task"), window: Defines.WindowCreateNewTask,
                          top: Global.colorBlue, bottom: Global.colorAltBlue },
                        { name: qsTr("Add New Project"), window: Defines.WindowCreateNewProject,
                          top: Global.colorGreen, bottom: Global.colorAltGreen }
                    ]

                    delegate: Rectangle {
                        id: rowItem

                        required property int index
                        required property var modelData
                        // The first row's content sits a little higher, the second's lower.
                        readonly property real shift: index === 0 ? -Global.getSize(3) : Global.getSize(3)

                        objectName: "row" + index
                        x: 0
                        y: index * itemItems.itemHeight
                        width: itemItems.width
                        height: itemItems.itemHeight
                        gradient: Gradient {
                            GradientStop {
                                position: 0
                                color: rowItem.modelData.top
                            }
                            GradientStop {
                                position: 1
                                color: rowItem.modelData.bottom
                            }
                        }

                        Item {
                            id: itemIcon

                            anchors.left: parent.left
                            anchors.top: parent.top
                            anchors.bottom: parent.bottom
                            width: Global.getSize(45)

                            Image {
                                anchors.centerIn: parent
                                anchors.verticalCenterOffset: rowItem.shift
                                height: Global.getSize(15)
                                width: height
                                fillMode: Image.PreserveAspectFit
                                sourceSize.height: Math.max(1, Math.ceil(height))
                                source: "qrc:/icons/timer/add_new.svg"
                            }
                        }

                        Label {
                            id: lblName
                            objectName: "lblName"

                            anchors.right: parent.right
                            anchors.rightMargin: Global.getSize(13)
                            anchors.verticalCenter: parent.verticalCenter
                            anchors.verticalCenterOffset: rowItem.shift
                            text: rowItem.modelData.name
                            textFormat: Text.PlainText
                            color: Global.colorWhite
                            font.family: "Corvane Sans"
                            font.styleName: "Regular"
                            font.pixelSize: Global.getPixelSize(15)

                            Rectangle {
                                anchors.left: parent.left
                                anchors.right: parent.right
                                anchors.top: parent.bottom
                                anchors.topMargin: 1 - Math.floor(lblName.font.pixelSize / 3)
                                height: 1
                                color: Global.colorWhite
                            }
                        }

                        MouseArea {
                            objectName: "maRow"

                            anchors.fill: parent
                            onClicked: root.requestWindow(rowItem.modelData.window)
                        }
                    }
                }
            }
        }
    }
}
