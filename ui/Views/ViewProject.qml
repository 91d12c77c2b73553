import QtQuick
import QtQuick.Controls
import org.corvane.Defines 1.0
import "../Components"
import "../Popups"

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
    readonly property int minimumHeight: Math.trunc(global.getSize((isWideFormat ? 91 : 191) + 19)) + 1

    signal signalShowTaskDetails()

    function closeMenu() {
        if (popupTaskMenu.opened)
            popupTaskMenu.close()
    }

    function fontSize(px) {
        return Math.max(1, Math.round(global.getSize(px)))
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
        readonly property real rowHeight: global.getSize(500) / root.visibleItems
        property int menuTaskId: 0

        // Opens the row menu beside the row's button, or lifted and to the left where it would
        // run past the bottom of the status strip below the list.
        function openTaskMenu(rowIndex, taskId) {
            Base.selectTask(taskId)
            menuTaskId = taskId
            let menuX = width - popupTaskMenu.width - 2
            let menuY = rowIndex * rowHeight - contentY + global.getSize(45)
            popupTaskMenu.isAnchorVisible = true
            const lowest = height + root.bottomMenuHeight - popupTaskMenu.height - 2
            if (lowest < menuY) {
                menuX -= global.getSize(62)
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
        anchors.topMargin: global.getSize(110)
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
            width: global.getSize(19)
            policy: ScrollBar.AlwaysOn
            background: Rectangle {
                color: global.colorAltWhite
            }
            contentItem: Item {
                implicitWidth: global.getSize(19)

                Rectangle {
                    anchors.fill: parent
                    anchors.leftMargin: parent.width * 0.15
                    anchors.rightMargin: parent.width * 0.15
                    radius: width / 2
                    color: global.colorGrey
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
            height: ListView.view.rowHeight
            color: isHovered ? global.colorGreyHovered
                             : (isSelected ? global.colorAltWhite
                                           : (elTaskStatus === "Completed" ? "#e0faf2" : global.colorWhite))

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
                x: global.getSize(20)
                anchors.verticalCenter: parent.verticalCenter
                width: global.getSize(29)
                height: width
                radius: width / 2
                color: rectTaskRow.isRunning ? global.colorGreen : global.colorLightGrey

                Image {
                    id: imgStartPause
                    objectName: "imgStartPause"
                    anchors.centerIn: parent
                    anchors.horizontalCenterOffset: global.getSize(rectTaskRow.isRunning ? -0.5 : 2)
                    height: global.getSize(rectTaskRow.isRunning ? 13 : 15)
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
                anchors.leftMargin: global.getSize(12)
                anchors.right: itm_status.left
                anchors.rightMargin: global.getSize(12)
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
                    color: global.colorGrey
                    font.family: "Corvane Sans"
                    font.styleName: "Regular"
                    font.pixelSize: root.fontSize(14)
                }
            }

            ComponentBottomBorder {}

            Item {
                id: itm_status
                objectName: "itm_status"
                anchors.right: itm_pri.left
                anchors.rightMargin: global.getSize(15)
                anchors.verticalCenter: parent.verticalCenter
                width: global.getSize(125)
                height: lblStatus.height

                Label {
                    id: lblStatus
                    objectName: "lblStatus"
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    text: rectTaskRow.elStatus
                    textFormat: Text.PlainText
                    color: global.colorGrey
                    font.family: "Corvane Sans"
                    font.styleName: "Regular"
                    font.pixelSize: root.fontSize(14)

                    MouseArea {
                        id: maTaskStatus
                        objectName: "maTaskStatus"
                        x: 0
                        width: global.getSize(125)
                        height: parent.height
                        hoverEnabled: true
                        onClicked: Gui.showWindow(Defines.WindowUpdateTaskStatus, rectTaskRow.elId)
                    }
                }

                Image {
                    objectName: "img_edit_status"
                    anchors.left: lblStatus.right
                    anchors.leftMargin: global.getSize(5)
                    anchors.verticalCenter: lblStatus.verticalCenter
                    width: global.getSize(12)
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
                anchors.rightMargin: global.getSize(15)
                anchors.verticalCenter: parent.verticalCenter
                width: global.getSize(90)
                height: priorityLevel.height

                ComponentPriorityLevel {
                    id: priorityLevel
                    objectName: "priorityLevel"
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    width: global.getSize(70)
                    currentLevel: Models.normalizePriority(rectTaskRow.elPriority)

                    MouseArea {
                        id: maTaskPriority
                        objectName: "maTaskPriority"
                        x: 0
                        width: global.getSize(90)
                        height: parent.height
                        hoverEnabled: true
                        onClicked: Gui.showWindow(Defines.WindowEditTask, rectTaskRow.elId)
                    }
                }

                Image {
                    objectName: "img_prior"
                    x: global.getSize(75)
                    anchors.verticalCenter: priorityLevel.verticalCenter
                    width: global.getSize(12)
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
                anchors.rightMargin: global.getSize(25)
                anchors.verticalCenter: parent.verticalCenter
                width: global.getSize(70)
                text: rectTaskRow.elDueDate
                textFormat: Text.PlainText
                color: global.colorGrey
                font.family: "Corvane Sans"
                font.styleName: "Regular"
                font.pixelSize: root.fontSize(14)
            }

            Rectangle {
                id: rec_menu
                objectName: "rec_menu"
                anchors.right: parent.right
                anchors.rightMargin: global.getSize(22)
                anchors.verticalCenter: parent.verticalCenter
                width: global.getSize(26)
                height: width
                radius: width / 2
                visible: rectTaskRow.isSelected || rectTaskRow.isHovered
                border.width: 1
                border.color: mareaMenu.pressed ? global.colorGreen : global.colorAltWhite

                Repeater {
                    model: [-5, 0, 5]

                    delegate: Rectangle {
                        required property int modelData

                        x: (rec_menu.width - width) / 2 + global.getSize(modelData)
                        anchors.verticalCenter: parent.verticalCenter
                        width: global.getSize(3)
                        height: width
                        radius: width / 2
                        color: mareaMenu.pressed ? global.colorGreen : global.colorGrey
                    }
                }

                MouseArea {
                    id: mareaMenu
                    objectName: "mareaMenu"
                    anchors.fill: parent
                    onClicked: rectTaskRow.ListView.view.openTaskMenu(rectTaskRow.index, rectTaskRow.elId)
                }
            }
        }

        // Lines along the top and the bottom of the rows; they scroll with them.
        Rectangle {
            z: 2
            width: parent.width
            height: 1
            color: global.colorLightGrey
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
            anchorMargin: global.getSize(31)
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
                color: global.colorLightGrey
            }
        }

        Rectangle {
            anchors.centerIn: parent
            width: global.getSize(149)
            height: global.getSize(220)

            Image {
                anchors.centerIn: parent
                anchors.verticalCenterOffset: -global.getSize(12)
                width: global.getSize(70)
                height: width
                sourceSize.width: width
                sourceSize.height: height
                source: "qrc:/icons/project/empty_project_list.png"
            }

            Label {
                objectName: "lblEmptyList"
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: global.getSize(45)
                text: qsTr("Your project list is empty")
                color: global.colorGrey
                font.family: "Corvane Sans"
                font.styleName: "Regular"
                font.pixelSize: root.fontSize(11)
            }
        }
    }

    // Client and project filters.
    Item {
        id: itemSelectClient
        objectName: "itemSelectClient"
        x: global.getSize(18)
        y: global.getSize(20)
        width: global.getSize(246)
        height: global.getSize(40)
        enabled: !popupSelectClient.opened

        Label {
            objectName: "lblSelectClient"
            x: global.getSize(15)
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - global.getSize(40)
            text: popupSelectClient.currentName
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: global.colorGrey
            font.family: "Corvane Sans"
            font.styleName: "Bold"
            font.pixelSize: root.fontSize(14)
        }

        ComponentArrow {
            id: arrowClient
            objectName: "arrowClient"
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            width: height
            thinkness: global.getSize(3)
            length: global.getSize(10)
            isRounded: false
            colorFill: (maAllClients.containsMouse || popupSelectClient.opened) && !timerArrowClientClose.running
                       ? global.colorGreen : global.colorGrey
        }

        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: Math.floor(global.getSize(3))
            color: (maAllClients.containsMouse || popupSelectClient.opened) ? global.colorGreen : global.colorGrey
        }

        Timer {
            id: timerArrowClient

            property int angle: 0

            interval: 60
            repeat: true
            onTriggered: {
                angle = angle + 30
                if (angle >= 180)
                    stop()
                arrowClient.rotation = angle
            }
        }

        Timer {
            id: timerArrowClientClose

            property int angle: 180

            interval: 60
            repeat: true
            onTriggered: {
                angle = angle - 30
                if (angle <= 0)
                    stop()
                arrowClient.rotation = angle
            }
        }

        MouseArea {
            id: maAllClients
            objectName: "maAllClients"
            anchors.fill: parent
            hoverEnabled: true
            onClicked: {
                arrowClient.rotation = 0
                timerArrowClient.angle = 0
                timerArrowClient.start()
                popupSelectClient.open()
            }
        }
    }

    PopupSelector {
        id: popupSelectClient
        objectName: "popupSelectClient"
        x: itemSelectClient.x
        y: itemSelectClient.y + itemSelectClient.height
        width: itemSelectClient.width
        itemHeight: lvTasks.height / root.visibleItems
        model: Models.filterTasksByClientsModel
        currentName: qsTr("ALL CLIENTS")
        defaultName: qsTr("ALL CLIENTS")
        isClientDropdown: true
        onCurrentIdChanged: {
            Models.filterTasksByClient(currentId)
            Models.filterProjectsByClient(currentId)
        }
        onOpenedChanged: {
            if (opened)
                return
            arrowClient.rotation = 180
            timerArrowClientClose.angle = 180
            timerArrowClientClose.start()
        }
    }

    Item {
        id: itemSelectProject
        objectName: "itemSelectProject"
        x: global.getSize(276)
        y: global.getSize(20)
        width: global.getSize(246)
        height: global.getSize(40)
        enabled: !popupSelectProject.opened

        Label {
            objectName: "lblSelectProject"
            x: global.getSize(15)
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - global.getSize(40)
            text: popupSelectProject.currentName
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: global.colorGrey
            font.family: "Corvane Sans"
            font.styleName: "Bold"
            font.pixelSize: root.fontSize(14)
        }

        ComponentArrow {
            id: arrowProject
            objectName: "arrowProject"
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            width: height
            thinkness: global.getSize(3)
            length: global.getSize(10)
            isRounded: false
            colorFill: (maAllProjects.containsMouse || popupSelectProject.opened) && !timerArrowProjectClose.running
                       ? global.colorGreen : global.colorGrey
        }

        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: Math.floor(global.getSize(3))
            color: (maAllProjects.containsMouse || popupSelectProject.opened) ? global.colorGreen : global.colorGrey
        }

        Timer {
            id: timerArrowProject

            property int angle: 0

            interval: 60
            repeat: true
            onTriggered: {
                angle = angle + 30
                if (angle >= 180)
                    stop()
                arrowProject.rotation = angle
            }
        }

        Timer {
            id: timerArrowProjectClose

            property int angle: 180

            interval: 60
            repeat: true
            onTriggered: {
                angle = angle - 30
                if (angle <= 0)
                    stop()
                arrowProject.rotation = angle
            }
        }

        MouseArea {
            id: maAllProjects
            objectName: "maAllProjects"
            anchors.fill: parent
            hoverEnabled: true
            onClicked: {
                arrowProject.rotation = 0
                timerArrowProject.angle = 0
                timerArrowProject.start()
                popupSelectProject.open()
            }
        }
    }

    PopupSelector {
        id: popupSelectProject
        objectName: "popupSelectProject"
        x: itemSelectProject.x
        y: itemSelectProject.y + itemSelectProject.height
        width: itemSelectProject.width
        itemHeight: lvTasks.height / root.visibleItems
        model: Models.filterTasksByProjectsModel
        currentName: qsTr("ALL PROJECTS")
        defaultName: qsTr("ALL PROJECTS")
        isClientDropdown: false
        onCurrentIdChanged: Models.filterTasksByProject(currentId)
        onOpenedChanged: {
            if (opened)
                return
            arrowProject.rotation = 180
            timerArrowProjectClose.angle = 180
            timerArrowProjectClose.start()
        }
    }

    // A new organization starts from all clients, all projects and no keyword.
    Connections {
        target: Models

        function onCurrentOrganizationChanged() {
            popupSelectClient.currentId = 0
            popupSelectClient.currentName = qsTr("ALL CLIENTS")
            popupSelectClient.defaultName = qsTr("ALL CLIENTS")
            popupSelectClient.searchText = ""
            popupSelectProject.currentId = 0
            popupSelectProject.currentName = qsTr("ALL PROJECTS")
            popupSelectProject.defaultName = qsTr("ALL PROJECTS")
            popupSelectProject.searchText = ""
            tiSearchTask.text = ""
        }
    }

    // Search box.
    Rectangle {
        id: rectSearch
        objectName: "rectSearch"
        x: global.getSize(532)
        y: global.getSize(20)
        width: global.getSize(210)
        height: global.getSize(40)
        radius: height / 2
        border.width: 1
        border.color: maSearchHover.containsMouse ? global.colorGreen : "#222222"

        Image {
            x: global.getSize(11)
            anchors.verticalCenter: parent.verticalCenter
            height: global.getSize(14.1)
            fillMode: Image.PreserveAspectFit
            sourceSize.height: height
            source: "qrc:/icons/project/search.svg"
        }

        Label {
            objectName: "lblSearchPlaceholder"
            x: global.getSize(48)
            anchors.verticalCenter: parent.verticalCenter
            visible: tiSearchTask.text === ""
            text: qsTr("Search")
            color: global.colorGrey
            font.family: "Corvane Sans"
            font.styleName: "Regular"
            font.pixelSize: root.fontSize(14)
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
            anchors.leftMargin: global.getSize(48)
            anchors.rightMargin: global.getSize(14)
            verticalAlignment: TextInput.AlignVCenter
            clip: true
            selectByMouse: true
            color: global.colorGrey
            font.family: "Corvane Sans"
            font.styleName: "Regular"
            font.pixelSize: root.fontSize(14)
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
        anchors.rightMargin: global.getSize(15)
        y: global.getSize(30)
        width: global.getSize(26)
        height: width
        radius: height / 2
        visible: root.isWideFormat
        color: maUpdate.pressed ? "#d6d6d6" : global.colorAltWhite

        Image {
            id: updateIcon
            objectName: "listUpdateIcon"
            x: global.getSize(6)
            anchors.verticalCenter: parent.verticalCenter
            height: global.getSize(12)
            fillMode: Image.PreserveAspectFit
            sourceSize.height: height
            source: "qrc:/icons/timer/last_updated.svg"
        }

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
            loops: 2
            alwaysRunToEnd: true
        }

        MouseArea {
            id: maUpdate
            objectName: "maUpdate"
            anchors.fill: parent
            onClicked: {
                Base.apiUpdateAll()
                updateAnimation.restart()
            }
        }
    }

    // Sort header.
    Label {
        objectName: "lblTaskList"
        x: global.getSize(20)
        y: global.getSize(91)
        text: qsTr("TASK LIST")
        color: global.colorGrey
        font.family: "Corvane Sans"
        font.styleName: "Regular"
        font.pixelSize: root.fontSize(11)

        MouseArea {
            objectName: "mareaSortTaskList"
            anchors.fill: parent
            onClicked: Models.sortModel(0, true)
        }
    }

    component SortIcon: Image {
        property bool highlighted: false

        y: global.getSize(91)
        width: global.getSize(12)
        height: global.getSize(16)
        sourceSize.width: width
        sourceSize.height: height
        source: highlighted ? "qrc:/icons/project/sorts_hovered.png" : "qrc:/icons/project/sorts.png"
    }

    component SortCaption: Label {
        y: global.getSize(91)
        height: global.getSize(16)
        verticalAlignment: Text.AlignTop
        visible: root.isWideFormat
        color: global.colorGrey
        font.family: "Corvane Sans"
        font.styleName: "Regular"
        font.pixelSize: root.fontSize(11)
    }

    SortIcon {
        id: imgStatus
        objectName: "imgStatus"
        anchors.right: lbl_status_.left
        anchors.rightMargin: global.getSize(5)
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
        anchors.rightMargin: global.getSize(95)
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
        anchors.rightMargin: global.getSize(5)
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
        anchors.rightMargin: global.getSize(40)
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
        anchors.rightMargin: global.getSize(5)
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
        anchors.rightMargin: global.getSize(70)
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
