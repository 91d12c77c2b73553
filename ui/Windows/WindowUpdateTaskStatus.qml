pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Corvane

// Moves a task to one of the statuses that may follow its current one, optionally reassigns it
// (which needs a comment), and adds a comment. The running task is stopped first when its new
// status calls for it.
ComponentStatusWindow {
    id: root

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
        isErrorShown = false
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
            isErrorShown = true
            return
        }
        isErrorShown = false
        Base.apiEditTask(taskId, Models.taskIdToPriority(taskId), 0, projectId, "", "", "", comment, nextStatus,
                         assigneeId)
        fieldComment.valueText = ""
        close()
    }

    errorText: qsTr("write why are you changing the assignee...")
    onActionClicked: updateStatus()

    component StatusRow: FieldComboBox {
        width: root.itemWidth
        visible: false
        strName: qsTr("TASK STATUS")
        strHintText: qsTr("Select Status")
    }

    fields: [
        StatusRow {
            id: fieldTaskStatus
            objectName: "fieldTaskStatus"
            visible: true
            model: ComponentTaskStatus {}
        },
        StatusRow {
            id: fieldTaskStatusQaReview
            objectName: "fieldTaskStatusQaReview"
            model: ComponentTaskStatusQaReview {}
        },
        StatusRow {
            id: fieldTaskStatusOnHold
            objectName: "fieldTaskStatusOnHold"
            model: ComponentTaskStatusOnHold {}
        },
        StatusRow {
            id: fieldTaskStatusFeedback
            objectName: "fieldTaskStatusFeedback"
            model: ComponentTaskStatusInFeedback {}
        },
        StatusRow {
            id: fieldTaskStatusToDo
            objectName: "fieldTaskStatusToDo"
            model: ComponentTaskStatusToDo {}
        },
        StatusRow {
            id: fieldTaskStatusInProgress
            objectName: "fieldTaskStatusInProgress"
            model: ComponentTaskStatusInProgress {}
        },
        FieldComboBox {
            id: fieldAssignee
            objectName: "fieldAssignee"
            width: root.itemWidth
            strName: qsTr("REASSIGN TASK TO")
            strHintText: qsTr("Select Assignee")
            isValueUnderline: true
            maxVisibleItems: 4
            model: Models.membershipModel
        },
        FieldDescription {
            id: fieldComment
            objectName: "fieldComment"
            width: root.itemWidth
            strName: qsTr("COMMENT")
            strHintText: qsTr("Your comment...")
        }
    ]
}
