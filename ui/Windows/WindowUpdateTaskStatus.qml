pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Corvane

// Moves a task to one of the statuses that may follow its current one, optionally reassigns it
// (which needs a comment), and adds a comment. The running task is stopped first when its new
// status calls for it.
ComponentWindowFrame {
    id: root

    property int taskId: 0
    readonly property real itemWidth: Global.getSize(390)
    readonly property var statusRows: [fieldTaskStatus, fieldTaskStatusQaReview, fieldTaskStatusOnHold,
        fieldTaskStatusFeedback, fieldTaskStatusToDo, fieldTaskStatusInProgress]

    // The row that offers the statuses which may follow the current status id.
    function statusRowFor(statusId) {
        switch (statusId) {
        case 2:
            return fieldTaskStatusQaReview
        case 3:
            return fieldTaskStatusOnHold
        case 4:
            return fieldTaskStatusFeedback
        case 7:
        case 21:
            return fieldTaskStatusToDo
        case 22:
            return fieldTaskStatusInProgress
        default:
            return fieldTaskStatus
        }
    }

    function showEx(newTaskId) {
        taskId = newTaskId
        if (newTaskId === 0) {
            close()
            return
        }
        place()
        for (const row of statusRows) {
            row.popupFieldSelectAlias.tiSearchAlias.text = ""
            row.currentId = 0
            row.visible = false
        }
        statusRowFor(Models.taskIdToStatusId(newTaskId)).visible = true
        fieldAssignee.currentId = 0
        // Nothing typed for one task may go out with the next.
        fieldComment.valueText = ""
        lbl_error.visible = false
        bringToFront()
    }

    function updateStatus() {
        const nextStatus = statusRowFor(Models.taskIdToStatusId(taskId)).currentId
        const assigneeId = fieldAssignee.currentId
        const comment = fieldComment.txtComment
        const projectId = Models.taskIdToProjectId(taskId)
        if ((nextStatus === 2 || nextStatus === 3 || nextStatus === 9) && Base.runningTaskId === taskId)
            Base.toggleTaskTimer(projectId, false, false, true)
        if (assigneeId !== 0 && comment === "") {
            lbl_error.visible = true
            return
        }
        lbl_error.visible = false
        Base.apiEditTask(taskId, Models.taskIdToPriority(taskId), 0, projectId, "", "", "", comment, nextStatus,
                         assigneeId)
        fieldComment.valueText = ""
        close()
    }

    width: Math.trunc(Global.getSize(430))
    height: Math.trunc(columnMain.height)

    component StatusRow: FieldComboBox {
        width: root.itemWidth
        visible: false
        strName: qsTr("TASK STATUS")
        strHintText: qsTr("Select Status")
    }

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

        StatusRow {
            id: fieldTaskStatus
            objectName: "fieldTaskStatus"
            visible: true
            model: ComponentTaskStatus {}
        }

        StatusRow {
            id: fieldTaskStatusQaReview
            objectName: "fieldTaskStatusQaReview"
            model: ComponentTaskStatusQaReview {}
        }

        StatusRow {
            id: fieldTaskStatusOnHold
            objectName: "fieldTaskStatusOnHold"
            model: ComponentTaskStatusOnHold {}
        }

        StatusRow {
            id: fieldTaskStatusFeedback
            objectName: "fieldTaskStatusFeedback"
            model: ComponentTaskStatusInFeedback {}
        }

        StatusRow {
            id: fieldTaskStatusToDo
            objectName: "fieldTaskStatusToDo"
            model: ComponentTaskStatusToDo {}
        }

        StatusRow {
            id: fieldTaskStatusInProgress
            objectName: "fieldTaskStatusInProgress"
            model: ComponentTaskStatusInProgress {}
        }

        FieldComboBox {
            id: fieldAssignee
            objectName: "fieldAssignee"
            width: root.itemWidth
            strName: qsTr("REASSIGN TASK TO")
            strHintText: qsTr("Select Assignee")
            isValueUnderline: true
            maxVisibleItems: 4
            model: Models.membershipModel
        }

        FieldDescription {
            id: fieldComment
            objectName: "fieldComment"
            width: root.itemWidth
            strName: qsTr("COMMENT")
            strHintText: qsTr("Your comment...")
        }

        Item {
            width: root.itemWidth
            height: Global.getSize(15)
        }

        Label {
            id: lbl_error
            objectName: "lbl_error"
            visible: false
            text: qsTr("write why are you changing the assignee...")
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
