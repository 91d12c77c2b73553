import QtQuick
import QtQuick.Controls
import org.corvane.Defines 1.0
import Corvane

// The clock of the timer screen: the active task, its time today, the start/stop button between
// edit and add, the day's total and the organization, with the idle, staging, estimate and
// missing-organization marks. It only shows Base's state; clicks are requests to Base and Gui.
Rectangle {
    id: root

    property bool isWideFormat: true
    property bool isStaged: false
    property bool isIdle: false
    property string strIdleTime: ""
    property bool isUpdateAvailable: false
    readonly property int taskTimeRatio: Base.currentTaskTimeRatio
    readonly property bool isOffline: Base.isOffline
    readonly property bool isRunning: Base.runningTaskId !== 0

    signal updateIconClicked()

    function showIdleIcon() {
        idleHelpIcon.visible = true
    }

    // Hovered buttons take the background's colour for their glyph.
    function hoverVariant(name) {
        if (isOffline)
            return "qrc:/icons/timer/" + name + "_red.svg"
        if (isRunning)
            return "qrc:/icons/timer/" + name + "_green.svg"
        return "qrc:/icons/timer/" + name + "_grey.svg"
    }

    color: Global.colorGreen

    Label {
        id: lblClientProject
        objectName: "lblClientProject"
        anchors.top: parent.top
        anchors.topMargin: Global.getSize(37)
        anchors.horizontalCenter: parent.horizontalCenter
        width: root.width - Global.getSize(20)
        // Looked up again on every change of the active task; the lookups notify nothing.
        text: {
            const taskId = Base.activeTaskId
            const client = Models.taskIdToClientName(taskId)
            const project = Models.taskIdToProjectName(taskId)
            return (client === "" ? "---" : client) + " / " + (project === "" ? "---" : project)
        }
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        maximumLineCount: 1
        color: root.isOffline ? Global.colorWhite : Global.colorGrey
        font.family: "Corvane Sans"
        font.styleName: "Light"
        font.pixelSize: Global.getPixelSize(11)
    }

    Label {
        id: lblChooseTask
        objectName: "lblChooseTask"
        anchors.top: parent.top
        anchors.topMargin: Global.getSize(50)
        anchors.horizontalCenter: parent.horizontalCenter
        visible: !root.isOffline && Base.activeTaskId === 0
        text: qsTr("CHOOSE A TASK TO START")
        color: Global.colorGrey
        font.family: "Corvane Sans"
        font.styleName: "Light"
        font.pixelSize: Global.getPixelSize(11)
    }

    Label {
        id: lblTaskName
        objectName: "lblTaskName"
        anchors.top: parent.top
        anchors.topMargin: Global.getSize(60)
        anchors.horizontalCenter: parent.horizontalCenter
        width: root.width - Global.getSize(20)
        // A resumed task shows the name saved with it before the task list has arrived.
        text: Base.activeTaskId === Prefs.getRunningTaskId() ? Prefs.getRunningTaskName()
                                                              : Models.taskIdToTaskName(Base.activeTaskId)
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        maximumLineCount: 1
        color: root.isOffline ? Global.colorWhite : Global.colorGrey
        font.family: "Corvane Sans"
        font.styleName: "Bold"
        font.pixelSize: Global.getPixelSize(17)
    }

    Label {
        id: lbTimer
        objectName: "lbTimer"
        anchors.top: parent.top
        anchors.topMargin: Global.getSize(78)
        anchors.horizontalCenter: parent.horizontalCenter
        text: root.isRunning ? Base.totalCurrentTaskTime : Base.totalStoppedSelectedTaskTime
        textFormat: Text.PlainText
        color: root.isIdle ? Global.colorDarkRed
                           : ((root.isOffline || root.isRunning) ? Global.colorWhite : Global.colorGrey)
        font.family: "Corvane Sans"
        font.styleName: "Light"
        font.pixelSize: Global.getPixelSize(55)
    }

    Image {
        id: updateIcon
        objectName: "updateIcon"
        anchors.verticalCenter: lbTimer.verticalCenter
        anchors.right: parent.horizontalCenter
        anchors.rightMargin: Global.getSize(133)
        width: Global.getSize(40)
        height: width
        sourceSize.width: width
        sourceSize.height: height
        fillMode: Image.PreserveAspectFit
        antialiasing: true
        visible: root.isUpdateAvailable
        source: (root.isRunning || root.isOffline) ? "qrc:/icons/timer/updates_grey.svg"
                                                   : "qrc:/icons/timer/updates.svg"

        RotationAnimation {
            id: updateIconSpin
            target: updateIcon
            property: "rotation"
            from: 360
            to: 0
            direction: RotationAnimation.Counterclockwise
            duration: 500
            loops: 1
            alwaysRunToEnd: true
            running: maUpdateIcon.containsMouse
        }

        MouseArea {
            id: maUpdateIcon
            objectName: "maUpdateIcon"
            anchors.fill: parent
            hoverEnabled: true
            onClicked: root.updateIconClicked()
        }

        ComponentStandardToolTip {
            mouseArea: maUpdateIcon
            tipText: qsTr("New update available. Click to start updating")
        }
    }

    Image {
        id: idleHelpIcon
        objectName: "idleHelpIcon"
        anchors.verticalCenter: lbTimer.verticalCenter
        anchors.left: parent.horizontalCenter
        anchors.leftMargin: Global.getSize(125)
        width: Global.getSize(56)
        height: width
        sourceSize.width: width
        sourceSize.height: height
        fillMode: Image.PreserveAspectFit
        visible: false
        source: "qrc:/icons/timer/idle_icon_red.svg"

        MouseArea {
            id: maIdleIcon
            objectName: "maIdleIcon"
            anchors.fill: parent
            hoverEnabled: true
            onClicked: {
                idleHelpIcon.visible = false
                Gui.openUrlActivity()
            }
        }

        ComponentStandardToolTip {
            objectName: "idleToolTip"
            mouseArea: maIdleIcon
            tipText: qsTr("You were idle for ") + root.strIdleTime + qsTr(" hours.\nPlease check online on ")
                     + Gui.webAppHost()
        }
    }

    Rectangle {
        id: btnEditTask
        objectName: "btnEditTask"
        anchors.right: rectTimer.left
        anchors.rightMargin: Global.getSize(18)
        anchors.verticalCenter: rectTimer.verticalCenter
        width: Global.getSize(60)
        height: width
        radius: width / 2
        border.width: 2
        border.color: Global.colorWhite
        color: maEditTask.containsMouse ? Global.colorWhite : "transparent"

        Image {
            anchors.centerIn: parent
            height: Global.getSize(25)
            width: height
            sourceSize.width: width
            sourceSize.height: height
            fillMode: Image.PreserveAspectFit
            source: maEditTask.containsMouse ? root.hoverVariant("edit_task") : "qrc:/icons/timer/edit_task.svg"
        }

        MouseArea {
            id: maEditTask
            objectName: "maEditTask"
            anchors.fill: parent
            hoverEnabled: true
            onClicked: Gui.showWindow(Defines.WindowEditTask, Base.selectedTaskId)
        }

        ComponentStandardToolTip {
            mouseArea: maEditTask
            tipText: qsTr("Edit Task")
        }
    }

    Rectangle {
        id: rectTimer
        objectName: "rectTimer"
        anchors.top: parent.top
        anchors.topMargin: Global.getSize(142)
        anchors.horizontalCenter: parent.horizontalCenter
        width: Global.getSize(80)
        height: width
        radius: width / 2
        border.width: 2
        border.color: Global.colorAltGrey
        gradient: Gradient {
            GradientStop {
                position: 0.0
                color: Global.colorGrey
            }
            GradientStop {
                position: 1.0
                color: Global.colorAltGrey
            }
        }

        Image {
            id: imgStartStop
            objectName: "imgStartStop"
            anchors.centerIn: parent
            width: Global.getSize(root.isRunning ? (maStartStop.containsMouse ? 32 : 34)
                                                 : (maStartStop.containsMouse ? 52 : 42.6))
            height: Global.getSize(root.isRunning ? (maStartStop.containsMouse ? 52 : 42.6)
                                                  : (maStartStop.containsMouse ? 52 : 42.6))
            sourceSize.width: width
            sourceSize.height: height
            fillMode: Image.Stretch
            source: root.isRunning ? "qrc:/icons/timer/pause_timer.svg" : "qrc:/icons/timer/start_timer.png"
        }

        MouseArea {
            id: maStartStop
            objectName: "maStartStop"
            anchors.fill: parent
            hoverEnabled: true
            onClicked: Base.toggleTaskTimer(Models.taskIdToProjectId(Base.activeTaskId), false, false, true)
        }

        ComponentStandardToolTip {
            mouseArea: maStartStop
            tipText: root.isRunning ? qsTr("Stop Task") : qsTr("Start Task")
        }
    }

    Rectangle {
        id: btnAddTask
        objectName: "btnAddTask"
        anchors.left: rectTimer.right
        anchors.leftMargin: Global.getSize(18)
        anchors.verticalCenter: rectTimer.verticalCenter
        width: Global.getSize(60)
        height: width
        radius: width / 2
        border.width: 2
        border.color: Global.colorWhite
        color: maAddTask.containsMouse ? Global.colorWhite : "transparent"

        Image {
            anchors.centerIn: parent
            height: Global.getSize(25)
            width: height
            sourceSize.width: width
            sourceSize.height: height
            fillMode: Image.PreserveAspectFit
            source: maAddTask.containsMouse ? root.hoverVariant("add_task") : "qrc:/icons/timer/add_task.svg"
        }

        MouseArea {
            id: maAddTask
            objectName: "maAddTask"
            anchors.fill: parent
            hoverEnabled: true
            onClicked: Gui.showWindow(Defines.WindowCreateNewTask, 0)
        }

        ComponentStandardToolTip {
            mouseArea: maAddTask
            tipText: qsTr("Add Task")
        }
    }

    Label {
        id: lblDate
        objectName: "lblDate"
        anchors.top: parent.top
        anchors.topMargin: Global.getSize(240)
        anchors.horizontalCenter: parent.horizontalCenter
        text: qsTr("TOTAL WORKED ON") + " " + Base.currentDate
        textFormat: Text.PlainText
        color: root.isOffline ? Global.colorWhite : Global.colorGrey
        font.family: "Corvane Sans"
        font.styleName: "Regular"
        font.pixelSize: Global.getPixelSize(11)
    }

    Label {
        id: lblTodayWorkedTime
        objectName: "lblTodayWorkedTime"
        anchors.top: parent.top
        anchors.topMargin: Global.getSize(259)
        anchors.horizontalCenter: parent.horizontalCenter
        text: Base.totalTodayWorkTime
        textFormat: Text.PlainText
        color: (root.isOffline || root.isRunning) ? Global.colorWhite : Global.colorGrey
        font.family: "Corvane Sans"
        font.styleName: "Regular"
        font.pixelSize: Global.getPixelSize(14)
    }

    Label {
        id: lblOrgName
        objectName: "lblOrgName"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Global.getSize(10)
        anchors.horizontalCenter: parent.horizontalCenter
        text: Models.currentOrganizationName
        textFormat: Text.PlainText
        color: (root.isOffline || root.isRunning) ? Global.colorWhite : Global.colorGrey
        font.family: "Corvane Sans"
        font.styleName: "Regular"
        font.pixelSize: Global.getPixelSize(13)
    }

    PopupNoOrganization {
        id: popupNoOrganization
        objectName: "popupNoOrganization"
    }

    Rectangle {
        id: rectOrgError
        objectName: "rectOrgError"
        anchors.right: parent.right
        anchors.rightMargin: Global.getSize(10)
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Global.getSize(10)
        width: Global.getSize(14)
        height: width
        radius: width / 2
        color: Global.colorRed
        visible: Models.currentOrganization === 0

        Label {
            anchors.centerIn: parent
            text: "!"
            color: Global.colorWhite
            font.pixelSize: Global.getPixelSize(13)
        }

        MouseArea {
            id: mouseAreaNoOrganizationError
            objectName: "mouseAreaNoOrganizationError"
            anchors.fill: parent
            onClicked: popupNoOrganization.showEx()
        }
    }

    Label {
        id: lblStaged
        objectName: "lblStaged"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Global.getSize(3)
        anchors.left: parent.left
        anchors.leftMargin: Global.getSize(3)
        anchors.right: lblTodayWorkedTime.left
        anchors.rightMargin: Global.getSize(3)
        visible: root.isStaged
        text: "Staged"
        horizontalAlignment: Text.AlignLeft
        wrapMode: Text.WordWrap
        color: Global.colorDarkRed
        font.family: "Corvane Sans"
        font.styleName: "Regular"
        font.pixelSize: Global.getPixelSize(14)
    }

    Label {
        id: lblEstimate
        objectName: "lblEstimate"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Global.getSize(3)
        anchors.left: lblTodayWorkedTime.right
        anchors.leftMargin: Global.getSize(3)
        anchors.right: parent.right
        anchors.rightMargin: Global.getSize(3)
        visible: root.taskTimeRatio > 85
        text: root.taskTimeRatio + "% of estimated time on this task"
        horizontalAlignment: Text.AlignRight
        wrapMode: Text.WordWrap
        color: Global.colorDarkRed
        font.family: "Corvane Sans"
        font.styleName: "Regular"
        font.pixelSize: Global.getPixelSize(14)
    }
}
