pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Corvane

// The tracker's settings on this computer. Edits live in the window until its close dot saves
// them all; the icon mode and the zoom apply at once. Sizes are fixed pixels: the window keeps
// its layout whatever the zoom it sets.
ComponentWindowFrame {
    id: root

    property int showIconMode: 0
    property string selectedItem: ""
    property bool isNotificationTimer: false
    property bool isUseCamera: false
    property bool isNotificationProjectTask: false
    property bool isNotificationScreenshot: false
    property bool isAutoStart: false
    // Read once: a camera plugged in later is offered at the next start.
    readonly property var cameraList: Base.get_list_cam()
    readonly property var iconModeNames: [qsTr("Dock and Menu Bar"), qsTr("Dock"), qsTr("Menu Bar")]

    function showEx(taskId) {
        place()
        showIconMode = Prefs.showIconMode()
        selectedItem = Prefs.selectedCamera()
        isNotificationTimer = Prefs.isShowNotificationTimer()
        isUseCamera = Prefs.isUseCamera()
        isNotificationProjectTask = Prefs.isShowNotificationProjectTask()
        isNotificationScreenshot = Prefs.isShowNotificationScreenshot()
        isAutoStart = Prefs.isAutoStart()
        bringToFront()
    }

    function clearCache() {
        wndClearCache.showEx()
    }

    function saveAndClose() {
        wndClearCache.close()
        close()
        Prefs.save(showIconMode, isNotificationTimer, isNotificationProjectTask, isNotificationScreenshot,
                   isAutoStart, Math.floor(Global.zoom), isUseCamera, selectedItem)
        Base.update_camera(isUseCamera, selectedItem)
    }

    width: 520
    height: 555
    isFixed: true
    isMinimizeEnabled: true
    showBorders: false
    closesOnDot: false
    stripColor: "#f0f0f0"
    textTitlebar: qsTr("Preferences")
    colorTitlebar: Global.colorGrey

    onCloseDotClicked: saveAndClose()
    onShowIconModeChanged: Gui.changeIconMode(showIconMode)

    component Caption: Label {
        textFormat: Text.PlainText
        color: Global.colorBlue
        font.family: "SF Pro Text"
        font.pixelSize: 11
    }

    component CheckRow: Item {
        id: checkRow

        property bool checked: false
        property string text: ""

        signal toggled()

        width: 367
        height: Math.max(14, checkLabel.implicitHeight)

        Image {
            id: checkImage
            objectName: checkRow.objectName + "Image"
            anchors.verticalCenter: parent.verticalCenter
            width: 14
            height: 14
            sourceSize.width: 14
            sourceSize.height: 14
            source: checkRow.checked ? "qrc:/icons/other/preferences_checkbox_on.png"
                                     : "qrc:/icons/other/preferences_checkbox_off.png"

            MouseArea {
                anchors.fill: parent
                onClicked: checkRow.toggled()
            }
        }

        Label {
            id: checkLabel
            objectName: checkRow.objectName + "Label"
            x: 21
            anchors.verticalCenter: parent.verticalCenter
            text: checkRow.text
            textFormat: Text.PlainText
            color: "#242424"
            font.family: "SF Pro Text"
            font.pixelSize: 13

            MouseArea {
                anchors.fill: parent
                onClicked: checkRow.toggled()
            }
        }
    }

    // A white box showing the choice, a blue strip with a chevron at its right end, and below it
    // the list of choices. A press on the box while its list is open only closes the list.
    component DropDown: Rectangle {
        id: dropDown

        property string text: ""
        property string popupName: ""
        property var choices: []
        property alias popup: popupList
        property bool isClosingPress: false

        signal chosen(int index, string name)

        width: 367
        height: 20
        radius: 3
        color: "#ffffff"
        border.width: 1
        border.color: "#d8d8d8"

        Label {
            x: 21
            width: parent.width - x - 20
            anchors.verticalCenter: parent.verticalCenter
            text: dropDown.text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: "#242424"
            font.family: "SF Pro Text"
            font.pixelSize: 13
        }

        Rectangle {
            anchors.right: parent.right
            width: 16
            height: parent.height
            radius: 3
            color: Global.colorBlue

            // Square on the left, where the strip meets the box.
            Rectangle {
                width: parent.radius
                height: parent.height
                color: parent.color
            }

            ComponentArrow {
                anchors.fill: parent
                thinkness: 2
                length: 6
                isForwardDirection: true
                isRounded: false
            }
        }

        MouseArea {
            objectName: dropDown.objectName + "Area"
            anchors.fill: parent
            onPressed: {
                dropDown.isClosingPress = popupList.visible
                if (popupList.visible)
                    popupList.close()
            }
            onClicked: {
                if (!dropDown.isClosingPress)
                    popupList.open()
                dropDown.isClosingPress = false
            }
        }

        Popup {
            id: popupList
            objectName: dropDown.popupName
            y: dropDown.height
            width: dropDown.width
            height: 60
            padding: 0
            closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent

            background: Rectangle {
                color: "#ffffff"

                Rectangle {
                    width: 1
                    height: parent.height
                    color: Global.colorLightGrey
                }

                Rectangle {
                    anchors.right: parent.right
                    width: 1
                    height: parent.height
                    color: Global.colorLightGrey
                }

                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1
                    color: Global.colorLightGrey
                }
            }

            contentItem: ListView {
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: dropDown.choices

                delegate: Rectangle {
                    id: choiceRow

                    required property int index
                    required property string modelData

                    objectName: popupList.objectName + "Row" + index
                    width: ListView.view.width
                    height: 20
                    color: "#ffffff"

                    Label {
                        x: 21
                        width: parent.width - x - 4
                        anchors.verticalCenter: parent.verticalCenter
                        text: choiceRow.modelData
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: "#242424"
                        font.family: "SF Pro Text"
                        font.pixelSize: 13
                    }

                    MouseArea {
                        anchors.fill: parent
                        onClicked: {
                            dropDown.chosen(choiceRow.index, choiceRow.modelData)
                            popupList.close()
                        }
                    }
                }
            }
        }
    }

    Rectangle {
        id: band
        objectName: "band"
        y: root.stripHeight
        width: root.width
        height: 45
        color: "#f8f9fa"

        Image {
            id: imgSection
            x: 19
            y: 2
            width: 28
            height: 28
            sourceSize.width: 28
            sourceSize.height: 28
            source: "qrc:/icons/other/preferences_section.png"
        }

        Label {
            anchors.horizontalCenter: imgSection.horizontalCenter
            anchors.top: imgSection.bottom
            text: qsTr("General")
            textFormat: Text.PlainText
            color: "#2e2b2e"
            font.family: "SF Pro Text"
            font.pixelSize: 9
        }
    }

    Rectangle {
        id: settingsArea
        objectName: "settingsArea"
        anchors.top: band.bottom
        anchors.bottom: parent.bottom
        width: root.width
        color: "#f2f2f2"

        Column {
            id: columnSettings
            x: 60
            y: 37
            spacing: 10

            Caption {
                text: qsTr("SHOW ICON IN")
            }

            DropDown {
                id: rectShowIconIn
                objectName: "rectShowIconIn"
                popupName: "popupShowIconIn"
                text: root.iconModeNames[root.showIconMode] ?? ""
                choices: root.iconModeNames
                onChosen: index => root.showIconMode = index
            }

            Caption {
                text: qsTr("CAMERAS")
            }

            CheckRow {
                objectName: "checkUseCamera"
                text: qsTr("Allow using a camera for tracking")
                checked: root.isUseCamera
                onToggled: root.isUseCamera = !root.isUseCamera
            }

            DropDown {
                id: rectShowCamerasIn
                objectName: "rectShowCamerasIn"
                popupName: "popupShowCamIn"
                text: root.selectedItem !== "" ? root.selectedItem : qsTr("Select a Camera")
                choices: root.cameraList
                onChosen: (index, name) => root.selectedItem = name
            }

            Caption {
                text: qsTr("NOTIFICATIONS")
            }

            CheckRow {
                objectName: "checkNotificationTimer"
                text: qsTr("Show notification when starting or stopping the timer")
                checked: root.isNotificationTimer
                onToggled: root.isNotificationTimer = !root.isNotificationTimer
            }

            CheckRow {
                objectName: "checkNotificationProjectTask"
                text: qsTr("Show notification when a new task is created")
                checked: root.isNotificationProjectTask
                onToggled: root.isNotificationProjectTask = !root.isNotificationProjectTask
            }

            CheckRow {
                objectName: "checkNotificationScreenshot"
                text: qsTr("Show notification when a screenshot is taken")
                checked: root.isNotificationScreenshot
                onToggled: root.isNotificationScreenshot = !root.isNotificationScreenshot
            }

            Caption {
                text: qsTr("STARTUP")
            }

            CheckRow {
                objectName: "checkAutoStart"
                text: qsTr("Automatically start Corvane Time Tracker")
                checked: root.isAutoStart
                onToggled: root.isAutoStart = !root.isAutoStart
            }

            Caption {
                text: qsTr("ADJUST ZOOM")
            }

            Item {
                width: 367
                height: sliderScale.height

                Slider {
                    id: sliderScale
                    objectName: "sliderScale"
                    width: 350
                    padding: 0
                    from: Global.zoomMin
                    to: Global.zoomMax
                    stepSize: 1
                    snapMode: Slider.SnapAlways
                    value: Global.zoom

                    background: Rectangle {
                        y: (sliderScale.height - height) / 2
                        width: sliderScale.width
                        height: 9
                        radius: height / 2
                        color: Global.colorLightGrey

                        Rectangle {
                            width: sliderScale.visualPosition * parent.width
                            height: parent.height
                            radius: height / 2
                            color: Global.colorBlue
                        }
                    }

                    onMoved: Global.zoom = value
                }

                Label {
                    id: lblZoom
                    objectName: "lblZoom"
                    x: sliderScale.width + 5
                    anchors.verticalCenter: sliderScale.verticalCenter
                    text: sliderScale.value + "%"
                    textFormat: Text.PlainText
                    color: "#242424"
                    font.family: "SF Pro Text"
                    font.pixelSize: 13
                }
            }

            Caption {
                text: qsTr("CACHE")
            }

            Item {
                id: rowClearCache

                readonly property bool isHovered: maCircle.containsMouse || maClearCacheLabel.containsMouse

                width: 367
                height: 30

                Rectangle {
                    id: btnClearCache
                    objectName: "btnClearCache"
                    width: 30
                    height: 30
                    radius: 15
                    color: "#ffffff"
                    border.width: 1
                    border.color: rowClearCache.isHovered ? Global.colorRed : Global.colorAltLightGrey

                    Image {
                        anchors.centerIn: parent
                        width: 14
                        height: 14
                        sourceSize.width: 14
                        sourceSize.height: 14
                        source: rowClearCache.isHovered ? "qrc:/icons/project/delete_task_side_hover.svg"
                                                        : "qrc:/icons/project/delete_task_side.svg"
                    }

                    MouseArea {
                        id: maCircle
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: root.clearCache()
                    }
                }

                Label {
                    id: lblClearCache
                    objectName: "lblClearCache"
                    x: 37
                    anchors.verticalCenter: btnClearCache.verticalCenter
                    text: qsTr("Clear cache")
                    textFormat: Text.PlainText
                    color: "#242424"
                    font.family: "SF Pro Text"
                    font.pixelSize: 13

                    MouseArea {
                        id: maClearCacheLabel
                        objectName: "maClearCacheLabel"
                        x: -7
                        width: parent.width + 7
                        height: parent.height
                        hoverEnabled: true
                        onClicked: root.clearCache()
                    }
                }
            }
        }
    }

    // Its "Yes" clears the local data here; a clearing that worked ends the session, unsaved.
    WindowClearCache {
        id: wndClearCache
        onApproved: {
            if (Prefs.clearCache()) {
                root.close()
                Base.signOut()
            }
        }
    }
}
