pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import org.corvane.Defines 1.0
import Corvane

// The task list of the timer screen: client and project filters, search, refresh and sort header
// over one row per task of Models.taskModel, each with its start/pause control and row menu.
// Filters, keyword and order live in Models; the rows follow Base's selected and running task.
Item {
    id: root

    property bool isShowTaskDetails: false
    property bool isWideFormat: false
    property int bottomMenuHeight: 0
    readonly property int visibleItems: 10
    // The list header and one pixel: the main window never lets the list shrink below it.
    readonly property int minimumHeight: Math.trunc(Global.getSize((isWideFormat ? 91 : 191) + 19)) + 1

    signal signalShowTaskDetails()

    function closeMenu() {
        if (popupTaskMenu.opened)
            popupTaskMenu.close()
    }

    // The row menu acts on the task of the row that opened it, even when a new task list
    // replaces the rows while it is open.
    function runMenuAction(itemIndex, taskId) {
        switch (itemIndex) {
        case 0:
            Gui.openUrlFullTaskDetails(taskId, Models.taskIdToKey(taskId))
            break
        case 1:
            Gui.showWindow(Defines.WindowEditTask, taskId)
            break
        case 2:
            Gui.showWindow(Defines.WindowUpdateTaskStatus, taskId)
            break
        case 3:
            Gui.showWindow(Defines.WindowDuplicateTask, taskId)
            break
        case 4:
            Gui.showWindow(Defines.WindowDeleteTask, taskId)
            break
        default:
            break
        }
    }

    ListView {
        id: lvTasks
        objectName: "lvTasks"

        readonly property int modelCount: count
        readonly property real rowHeight: Global.getSize(500) / root.visibleItems
        property int menuTaskId: 0

        // Opens the row menu beside the row's button, or lifted and to the left where it would
        // run past the bottom of the status strip below the list.
        function openTaskMenu(rowIndex, taskId) {
            Base.selectTask(taskId)
            menuTaskId = taskId
            let menuX = width - popupTaskMenu.width - 2
            let menuY = rowIndex * rowHeight - contentY + Global.getSize(45)
            popupTaskMenu.isAnchorVisible = true
            const lowest = height + root.bottomMenuHeight - popupTaskMenu.height - 2
            if (lowest < menuY) {
                menuX -= Global.getSize(62)
                menuY = lowest
                popupTaskMenu.isAnchorVisible = false
            }
            popupTaskMenu.x = menuX
            popupTaskMenu.y = menuY
            popupTaskMenu.open()
        }

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.top: parent.top
        anchors.topMargin: Global.getSize(110)
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        enabled: !popupTaskMenu.opened
        model: Models.taskModel
        // Rows leaving the view are kept for the rows coming in: creating a row each few frames
        // filled the JavaScript heap, whose collections stalled the scrolling.
        reuseItems: true

        ScrollBar.vertical: ScrollBar {
            id: scr_bar
            objectName: "scr_bar"
            width: Global.getSize(19)
            policy: ScrollBar.AlwaysOn
            background: Rectangle {
                color: Global.colorAltWhite
            }
            contentItem: Item {
                implicitWidth: Global.getSize(19)

                Rectangle {
                    anchors.fill: parent
                    anchors.leftMargin: parent.width * 0.15
                    anchors.rightMargin: parent.width * 0.15
                    radius: width / 2
                    color: Global.colorGrey
                }
            }
        }

        delegate: Rectangle {
            id: rectTaskRow

            required property int index
            required property int elId
            required property string elTaskName
            required property string elStatus
            required property string elTaskStatus
            required property string elPriority
            required property string elDueDate

            // Hover goes to the topmost hover-enabled area only: the row counts as hovered on
            // its status and priority cells as well.
            readonly property bool isHovered: maRow.containsMouse || maTaskStatus.containsMouse
                                              || maTaskPriority.containsMouse
            readonly property bool isSelected: Base.selectedTaskId === elId
            readonly property bool isRunning: Base.runningTaskId === elId

            objectName: "rectTaskRow_" + elId
            width: ListView.view.width
            height: lvTasks.rowHeight
            color: isHovered ? Global.colorGreyHovered
                             : (isSelected ? Global.colorAltWhite
                                           : (elTaskStatus === "Completed" ? "#e0faf2" : Global.colorWhite))

            MouseArea {
                id: maRow
                objectName: "maRow"
                anchors.fill: parent
                hoverEnabled: true
                onClicked: Base.selectTask(rectTaskRow.elId)
            }

            Rectangle {
                id: rec_icon_st
                objectName: "rec_icon_st"
                x: Global.getSize(20)
                anchors.verticalCenter: parent.verticalCenter
                width: Global.getSize(29)
                height: width
                radius: width / 2
                color: rectTaskRow.isRunning ? Global.colorGreen : Global.colorLightGrey

                Image {
                    id: imgStartPause
                    objectName: "imgStartPause"
                    anchors.centerIn: parent
                    anchors.horizontalCenterOffset: Global.getSize(rectTaskRow.isRunning ? -0.5 : 2)
                    height: Global.getSize(rectTaskRow.isRunning ? 13 : 15)
                    fillMode: Image.PreserveAspectFit
                    sourceSize.height: height
                    source: rectTaskRow.isRunning ? "qrc:/icons/project/pause_task.svg"
                                                  : "qrc:/icons/project/start_task.svg"

                    MouseArea {
                        objectName: "maStartPause"
                        anchors.fill: parent
                        onClicked: {
                            Base.selectTask(rectTaskRow.elId)
                            const projectId = Models.taskIdToProjectId(rectTaskRow.elId)
                            Base.toggleTaskTimer(projectId, Base.runningTaskId !== rectTaskRow.elId, false, true)
                        }
                    }
                }
            }

            Item {
                id: itm_tsk_name
                objectName: "itm_tsk_name"
                anchors.left: rec_icon_st.right
                anchors.leftMargin: Global.getSize(12)
                anchors.right: itm_status.left
                anchors.rightMargin: Global.getSize(12)
                height: parent.height

                Label {
                    objectName: "lblRowTaskName"
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width
                    text: rectTaskRow.elTaskName
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Global.colorGrey
                    font.family: "Corvane Sans"
                    font.styleName: "Regular"
                    font.pixelSize: Global.getPixelSize(14)
                }
            }

            ComponentBottomBorder {}

            Item {
                id: itm_status
                objectName: "itm_status"
                anchors.right: itm_pri.left
                anchors.rightMargin: Global.getSize(15)
                anchors.verticalCenter: parent.verticalCenter
                width: Global.getSize(125)
                height: lblStatus.height

                Label {
                    id: lblStatus
                    objectName: "lblStatus"
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    text: rectTaskRow.elStatus
                    textFormat: Text.PlainText
                    color: Global.colorGrey
                    font.family: "Corvane Sans"
                    font.styleName: "Regular"
                    font.pixelSize: Global.getPixelSize(14)

                    MouseArea {
                        id: maTaskStatus
                        objectName: "maTaskStatus"
                        x: 0
                        width: Global.getSize(125)
                        height: parent.height
                        hoverEnabled: true
                        onClicked: Gui.showWindow(Defines.WindowUpdateTaskStatus, rectTaskRow.elId)
                    }
                }

                Image {
                    objectName: "img_edit_status"
                    anchors.left: lblStatus.right
                    anchors.leftMargin: Global.getSize(5)
                    anchors.verticalCenter: lblStatus.verticalCenter
                    width: Global.getSize(12)
                    height: width
                    sourceSize.width: width
                    sourceSize.height: height
                    visible: rectTaskRow.isSelected || maTaskStatus.containsMouse
                    source: "qrc:/icons/project/edit_task_status.svg"

                    MouseArea {
                        anchors.fill: parent
                        onClicked: Gui.showWindow(Defines.WindowUpdateTaskStatus, rectTaskRow.elId)
                    }
                }
            }

            Item {
                id: itm_pri
                objectName: "itm_pri"
                anchors.right: lbl_duedate.left
                anchors.rightMargin: Global.getSize(15)
                anchors.verticalCenter: parent.verticalCenter
                width: Global.getSize(90)
                height: priorityLevel.height

                ComponentPriorityLevel {
                    id: priorityLevel
                    objectName: "priorityLevel"
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    width: Global.getSize(70)
                    currentLevel: Models.normalizePriority(rectTaskRow.elPriority)

                    MouseArea {
                        id: maTaskPriority
                        objectName: "maTaskPriority"
                        x: 0
                        width: Global.getSize(90)
                        height: parent.height
                        hoverEnabled: true
                        onClicked: Gui.showWindow(Defines.WindowEditTask, rectTaskRow.elId)
                    }
                }

                Image {
                    objectName: "img_prior"
                    x: Global.getSize(75)
                    anchors.verticalCenter: priorityLevel.verticalCenter
                    width: Global.getSize(12)
                    height: width
                    sourceSize.width: width
                    sourceSize.height: height
                    visible: maTaskPriority.containsMouse
                    source: {
                        switch (priorityLevel.currentLevel) {
                        case Defines.PriorityLowest:
                            return "qrc:/icons/project/edit_task_status_lowest.svg"
                        case Defines.PriorityLow:
                            return "qrc:/icons/project/edit_task_status_low.svg"
                        case Defines.PriorityMedium:
                            return "qrc:/icons/project/edit_task_status_medium.svg"
                        case Defines.PriorityHigh:
                            return "qrc:/icons/project/edit_task_status_high.svg"
                        case Defines.PriorityHighest:
                            return "qrc:/icons/project/edit_task_status_highest.svg"
                        default:
                            return "qrc:/icons/project/edit_task_status.svg"
                        }
                    }

                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.DragCopyCursor
                        onClicked: Gui.showWindow(Defines.WindowEditTask, rectTaskRow.elId)
                    }
                }
            }

            Label {
                id: lbl_duedate
                objectName: "lbl_duedate"
                anchors.right: rec_menu.left
                anchors.rightMargin: Global.getSize(25)
                anchors.verticalCenter: parent.verticalCenter
                width: Global.getSize(70)
                text: rectTaskRow.elDueDate
                textFormat: Text.PlainText
                color: Global.colorGrey
                font.family: "Corvane Sans"
                font.styleName: "Regular"
                font.pixelSize: Global.getPixelSize(14)
            }

            Rectangle {
                id: rec_menu
                objectName: "rec_menu"
                anchors.right: parent.right
                anchors.rightMargin: Global.getSize(22)
                anchors.verticalCenter: parent.verticalCenter
                width: Global.getSize(26)
                height: width
                radius: width / 2
                visible: rectTaskRow.isSelected || rectTaskRow.isHovered
                border.width: 1
                border.color: mareaMenu.pressed ? Global.colorGreen : Global.colorAltWhite

                Repeater {
                    model: [-5, 0, 5]

                    delegate: Rectangle {
                        required property int modelData

                        x: (rec_menu.width - width) / 2 + Global.getSize(modelData)
                        y: (rec_menu.height - height) / 2
                        width: Global.getSize(3)
                        height: width
                        radius: width / 2
                        color: mareaMenu.pressed ? Global.colorGreen : Global.colorGrey
                    }
                }

                MouseArea {
                    id: mareaMenu
                    objectName: "mareaMenu"
                    anchors.fill: parent
                    onClicked: lvTasks.openTaskMenu(rectTaskRow.index, rectTaskRow.elId)
                }
            }
        }

        // Lines along the top and the bottom of the rows; they scroll with them.
        Rectangle {
            z: 2
            width: parent.width
            height: 1
            color: Global.colorLightGrey
        }

        ComponentBottomBorder {
            z: 2
        }

        PopupItemsMenu {
            id: popupTaskMenu
            objectName: "popupTaskMenu"
            parent: lvTasks
            model: (Base.mRole === "owner" || Base.mRole === "manager") ? list_full : list_
            separatorIndex1: 4
            isHideOrg: true
            anchorMargin: Global.getSize(31)
            onSignalItemClicked: itemIndex => root.runMenuAction(itemIndex, lvTasks.menuTaskId)
        }
    }

    ListModel {
        id: list_full

        ListElement {
            elName: qsTr("Full Task Details")
            elIcon: "qrc:/icons/project/full_task_details_side.svg"
            elIconHovered: "qrc:/icons/project/full_task_details_side_hover.svg"
        }
        ListElement {
            elName: qsTr("Edit Task")
            elIcon: "qrc:/icons/project/edit_task_status.svg"
            elIconHovered: "qrc:/icons/project/edit_task_status_hover.svg"
        }
        ListElement {
            elName: qsTr("Update Task Status")
            elIcon: "qrc:/icons/project/update_task_status_side.svg"
            elIconHovered: "qrc:/icons/project/update_task_status_side_hover.svg"
        }
        ListElement {
            elName: qsTr("Duplicate Task")
            elIcon: "qrc:/icons/project/duplicate_task_side.svg"
            elIconHovered: "qrc:/icons/project/duplicate_task_side_hover.svg"
        }
        ListElement {
            elName: qsTr("Delete Task")
            elIcon: "qrc:/icons/project/delete_task_side.svg"
            elIconHovered: "qrc:/icons/project/delete_task_side_hover.svg"
        }
    }

    ListModel {
        id: list_

        ListElement {
            elName: qsTr("Full Task Details")
            elIcon: "qrc:/icons/project/full_task_details_side.svg"
            elIconHovered: "qrc:/icons/project/full_task_details_side_hover.svg"
        }
        ListElement {
            elName: qsTr("Edit Task")
            elIcon: "qrc:/icons/project/edit_task_status.svg"
            elIconHovered: "qrc:/icons/project/edit_task_status_hover.svg"
        }
        ListElement {
            elName: qsTr("Update Task Status")
            elIcon: "qrc:/icons/project/update_task_status_side.svg"
            elIconHovered: "qrc:/icons/project/update_task_status_side_hover.svg"
        }
        ListElement {
            elName: qsTr("Duplicate Task")
            elIcon: "qrc:/icons/project/duplicate_task_side.svg"
            elIconHovered: "qrc:/icons/project/duplicate_task_side_hover.svg"
        }
    }

    Item {
        id: itemEmptyList
        objectName: "itemEmptyList"
        anchors.fill: lvTasks
        visible: lvTasks.modelCount < 1

        Repeater {
            model: root.visibleItems - 1

            delegate: Rectangle {
                required property int index

                y: (index + 1) * itemEmptyList.height / root.visibleItems
                width: itemEmptyList.width
                height: 1
                color: Global.colorLightGrey
            }
        }

        Rectangle {
            anchors.centerIn: parent
            width: Global.getSize(149)
            height: Global.getSize(220)

            Image {
                anchors.centerIn: parent
                anchors.verticalCenterOffset: -Global.getSize(12)
                width: Global.getSize(70)
                height: width
                sourceSize.width: width
                sourceSize.height: height
                source: "qrc:/icons/project/empty_project_list.png"
            }

            Label {
                objectName: "lblEmptyList"
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: Global.getSize(45)
                text: qsTr("Your project list is empty")
                color: Global.colorGrey
                font.family: "Corvane Sans"
                font.styleName: "Regular"
                font.pixelSize: Global.getPixelSize(11)
            }
        }
    }

    // Client and project filters.
    ComponentFilterDropDown {
        id: clientFilter
        kind: "Client"
        allText: qsTr("ALL CLIENTS")
        x: Global.getSize(18)
        y: Global.getSize(20)
        width: Global.getSize(246)
        height: Global.getSize(40)
        itemHeight: lvTasks.height / root.visibleItems
        model: Models.filterTasksByClientsModel
        isClientDropdown: true
        onChosen: entryId => {
            Models.filterTasksByClient(entryId)
            Models.filterProjectsByClient(entryId)
        }
    }

    ComponentFilterDropDown {
        id: projectFilter
        kind: "Project"
        allText: qsTr("ALL PROJECTS")
        x: Global.getSize(276)
        y: Global.getSize(20)
        width: Global.getSize(246)
        height: Global.getSize(40)
        itemHeight: lvTasks.height / root.visibleItems
        model: Models.filterTasksByProjectsModel
        isClientDropdown: false
        onChosen: entryId => Models.filterTasksByProject(entryId)
    }

    // A new organization starts from all clients, all projects and no keyword.
    Connections {
        target: Models

        function onCurrentOrganizationChanged() {
            clientFilter.reset()
            projectFilter.reset()
            tiSearchTask.text = ""
        }
    }

    // Search box.
    Rectangle {
        id: rectSearch
        objectName: "rectSearch"
        x: Global.getSize(532)
        y: Global.getSize(20)
        width: Global.getSize(210)
        height: Global.getSize(40)
        radius: height / 2
        border.width: 1
        border.color: maSearchHover.containsMouse ? Global.colorGreen : "#222222"

        Image {
            x: Global.getSize(11)
            anchors.verticalCenter: parent.verticalCenter
            height: Global.getSize(14.1)
            fillMode: Image.PreserveAspectFit
            sourceSize.height: height
            source: "qrc:/icons/project/search.svg"
        }

        Label {
            objectName: "lblSearchPlaceholder"
            x: Global.getSize(48)
            anchors.verticalCenter: parent.verticalCenter
            visible: tiSearchTask.text === ""
            text: qsTr("Search")
            color: Global.colorGrey
            font.family: "Corvane Sans"
            font.styleName: "Regular"
            font.pixelSize: Global.getPixelSize(14)
        }

        MouseArea {
            id: maSearchHover
            objectName: "maSearchHover"
            anchors.fill: parent
            hoverEnabled: true
        }

        TextInput {
            id: tiSearchTask
            objectName: "tiSearchTask"
            anchors.fill: parent
            anchors.leftMargin: Global.getSize(48)
            anchors.rightMargin: Global.getSize(14)
            verticalAlignment: TextInput.AlignVCenter
            clip: true
            selectByMouse: true
            color: Global.colorGrey
            font.family: "Corvane Sans"
            font.styleName: "Regular"
            font.pixelSize: Global.getPixelSize(14)
            onTextChanged: Models.filterTasksByKeyword(text)
            // Once left, the field does not take the keyboard back when the window returns.
            onActiveFocusChanged: {
                if (!activeFocus)
                    focus = false
            }
            Keys.onReturnPressed: focus = false
            Keys.onEnterPressed: focus = false
            Keys.onEscapePressed: focus = false
        }
    }

    // Refresh button.
    Rectangle {
        id: rectUpdate
        objectName: "rectUpdate"
        anchors.right: parent.right
        anchors.rightMargin: Global.getSize(15)
        y: Global.getSize(30)
        width: Global.getSize(26)
        height: width
        radius: height / 2
        visible: root.isWideFormat
        color: maUpdate.pressed ? "#d6d6d6" : Global.colorAltWhite

        Image {
            id: updateIcon
            objectName: "listUpdateIcon"
            x: Global.getSize(6)
            anchors.verticalCenter: parent.verticalCenter
            height: Global.getSize(12)
            fillMode: Image.PreserveAspectFit
            sourceSize.height: height
            source: "qrc:/icons/timer/last_updated.svg"
        }

        // Turns while the lists are being refreshed, also through a pause between refreshes
        // that the click waits out; the turn under way ends when the refresh ends.
        RotationAnimation {
            id: updateAnimation
            objectName: "updateAnimation"
            target: updateIcon
            property: "rotation"
            from: 360
            to: 0
            direction: RotationAnimation.Counterclockwise
            duration: 2000
            easing.type: Easing.OutCubic
            loops: Animation.Infinite
            alwaysRunToEnd: true
        }

        MouseArea {
            id: maUpdate
            objectName: "maUpdate"
            anchors.fill: parent
            onClicked: Base.apiUpdateAll()
        }

        Connections {
            target: Base

            function onSignalChangeUpdateStatus(start) {
                if (start)
                    updateAnimation.start()
                else
                    updateAnimation.stop()
            }
        }
    }

    // Sort header.
    Label {
        objectName: "lblTaskList"
        x: Global.getSize(20)
        y: Global.getSize(91)
        text: qsTr("TASK LIST")
        color: Global.colorGrey
        font.family: "Corvane Sans"
        font.styleName: "Regular"
        font.pixelSize: Global.getPixelSize(11)

        MouseArea {
            objectName: "mareaSortTaskList"
            anchors.fill: parent
            onClicked: Models.sortModel(0, true)
        }
    }

    component SortIcon: Image {
        property bool highlighted: false

        y: Global.getSize(91)
        width: Global.getSize(12)
        height: Global.getSize(16)
        sourceSize.width: width
        sourceSize.height: height
        source: highlighted ? "qrc:/icons/project/sorts_hovered.png" : "qrc:/icons/project/sorts.png"
    }

    component SortCaption: Label {
        y: Global.getSize(91)
        height: Global.getSize(16)
        verticalAlignment: Text.AlignTop
        visible: root.isWideFormat
        color: Global.colorGrey
        font.family: "Corvane Sans"
        font.styleName: "Regular"
        font.pixelSize: Global.getPixelSize(11)
    }

    SortIcon {
        id: imgStatus
        objectName: "imgStatus"
        anchors.right: lbl_status_.left
        anchors.rightMargin: Global.getSize(5)
        highlighted: mareaSortStatusIcon.containsMouse || mareaSortStatus.containsMouse

        MouseArea {
            id: mareaSortStatusIcon
            objectName: "mareaSortStatusIcon"
            anchors.fill: parent
            hoverEnabled: true
            onClicked: Models.sortModel(1, true)
        }
    }

    SortCaption {
        id: lbl_status_
        objectName: "lbl_status_"
        anchors.right: imgPriority.left
        anchors.rightMargin: Global.getSize(95)
        text: qsTr("STATUS")

        MouseArea {
            id: mareaSortStatus
            objectName: "mareaSortStatus"
            anchors.fill: parent
            hoverEnabled: true
            onClicked: Models.sortModel(1, true)
        }
    }

    SortIcon {
        id: imgPriority
        objectName: "imgPriority"
        anchors.right: lbl_prior.left
        anchors.rightMargin: Global.getSize(5)
        highlighted: mareaSortPriorityIcon.containsMouse || mareaSortPriority.containsMouse

        MouseArea {
            id: mareaSortPriorityIcon
            objectName: "mareaSortPriorityIcon"
            anchors.fill: parent
            hoverEnabled: true
            onClicked: Models.sortModel(2, true)
        }
    }

    SortCaption {
        id: lbl_prior
        objectName: "lbl_prior"
        anchors.right: imgDueDate.left
        anchors.rightMargin: Global.getSize(40)
        text: qsTr("PRIORITY")

        MouseArea {
            id: mareaSortPriority
            objectName: "mareaSortPriority"
            anchors.fill: parent
            hoverEnabled: true
            onClicked: Models.sortModel(2, true)
        }
    }

    SortIcon {
        id: imgDueDate
        objectName: "imgDueDate"
        anchors.right: lbl_due_date.left
        anchors.rightMargin: Global.getSize(5)
        highlighted: mareaSortDueDateIcon.containsMouse || mareaSortDueDate.containsMouse

        MouseArea {
            id: mareaSortDueDateIcon
            objectName: "mareaSortDueDateIcon"
            anchors.fill: parent
            hoverEnabled: true
            onClicked: Models.sortModel(3, true)
        }
    }

    SortCaption {
        id: lbl_due_date
        objectName: "lbl_due_date"
        anchors.right: lvTasks.right
        anchors.rightMargin: Global.getSize(70)
        text: qsTr("DUE DATE")

        MouseArea {
            id: mareaSortDueDate
            objectName: "mareaSortDueDate"
            anchors.fill: parent
            hoverEnabled: true
            onClicked: Models.sortModel(3, true)
        }
    }
}
