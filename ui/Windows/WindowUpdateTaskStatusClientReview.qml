import QtQuick
import QtQuick.Controls
import Corvane

// Moves a task one step along the review road with the member's feedback, which reaches the
// service as a comment. The status sent follows from the current one alone.
ComponentWindowFrame {
    id: root

    property int taskId: 0
    readonly property real itemWidth: Global.getSize(390)

    function nextStatus(statusId) {
        switch (statusId) {
        case 22:
            return 2
        case 2:
            return 1
        case 1:
            return 8
        default:
            return 0
        }
    }

    function showEx(newTaskId) {
        taskId = newTaskId
        if (newTaskId === 0) {
            close()
            return
        }
        place()
        // Nothing typed for one task may go out with the next.
        fieldComment2.valueText = ""
        lbl_error.visible = false
        bringToFront()
    }

    function updateStatus() {
        const status = nextStatus(Models.taskIdToStatusId(taskId))
        const feedback = fieldComment2.txtComment
        const projectId = Models.taskIdToProjectId(taskId)
        if (status === 2 && Base.runningTaskId === taskId)
            Base.toggleTaskTimer(projectId, Base.runningTaskId !== Base.selectedTaskId, false, true)
        if (feedback === "") {
            lbl_error.visible = true
            return
        }
        Base.apiEditTask(taskId, Models.taskIdToPriority(taskId), 0, projectId, "", "", "", feedback, status, 0)
        fieldComment2.valueText = ""
        lbl_error.visible = false
        close()
    }

    width: Math.trunc(Global.getSize(430))
    height: Math.trunc(columnMain.height)

    Column {
        id: columnMain
        objectName: "columnMain"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.leftMargin: Global.getSize(20)
        spacing: 0

        ComponentWindowHeading {
            objectName: "lblHeading"
            width: root.width - Global.getSize(40)
            text: qsTr("Update Status")
        }

        FieldDescription {
            id: fieldComment2
            objectName: "fieldComment2"
            width: root.itemWidth
            strName: qsTr("FEEDBACK")
            strHintText: qsTr("Please leave your feedback.")
        }

        Item {
            width: root.itemWidth
            height: Global.getSize(25)
        }

        Label {
            id: lbl_error
            objectName: "lbl_error"
            visible: false
            text: qsTr("Please leave your feedback.")
            textFormat: Text.PlainText
            color: Global.colorRed
            font.family: "Corvane Sans"
            font.styleName: "Regular"
            font.pixelSize: Math.max(1, Math.round(Global.getSize(12)))
        }

        Item {
            width: root.itemWidth
            height: Global.getSize(10)
        }

        ComponentActionButton {
            objectName: "btnAction"
            width: root.itemWidth
            height: Global.getSize(70)
            text: qsTr("Update Status")
            onClicked: root.updateStatus()
        }

        Item {
            width: root.itemWidth
            height: Global.getSize(15)
        }
    }
}
