import QtQuick
import QtQuick.Controls
import Corvane

// Moves a task one step along the review road with the member's feedback, which reaches the
// service as a comment. The status sent follows from the current one alone.
ComponentStatusWindow {
    id: root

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
        isErrorShown = false
        bringToFront()
    }

    function updateStatus() {
        const status = nextStatus(Models.taskIdToStatusId(taskId))
        const feedback = fieldComment2.txtComment
        const projectId = Models.taskIdToProjectId(taskId)
        if (status === 2 && Base.runningTaskId === taskId)
            Base.toggleTaskTimer(projectId, Base.runningTaskId !== Base.selectedTaskId, false, true)
        if (feedback === "") {
            isErrorShown = true
            return
        }
        Base.apiEditTask(taskId, Models.taskIdToPriority(taskId), 0, projectId, "", "", "", feedback, status, 0)
        fieldComment2.valueText = ""
        isErrorShown = false
        close()
    }

    errorText: qsTr("Please leave your feedback.")
    errorGap: 25
    fields: [
        FieldDescription {
            id: fieldComment2
            objectName: "fieldComment2"
            width: root.itemWidth
            strName: qsTr("FEEDBACK")
            strHintText: qsTr("Please leave your feedback.")
        }
    ]
    onActionClicked: updateStatus()
}
