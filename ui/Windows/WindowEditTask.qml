import QtQuick
import Corvane

// Changes a task's priority, client, project, name, due date and description. Only the values
// that are set travel; the description only when the member changed it, since its conversion
// keeps no more than paragraphs and links and would strip the task's formatting at every edit.
ComponentTaskForm {
    id: root

    property int taskId: 0

    function showEx(newTaskId) {
        taskId = newTaskId
        if (newTaskId === 0) {
            close()
            return
        }
        place()
        fillFromTask(newTaskId, "")
        bringToFront()
    }

    textHeading: qsTr("Edit Task")
    textAction: qsTr("Save")
    captionTask: qsTr("TASK*")
    hintTask: qsTr("Enter project name")
    isProjectRequired: false

    onActionClicked: {
        if (!checkRequired())
            return
        const description = isDescriptionChanged() ? descriptionForService() : ""
        waitFor(Base.apiEditTask(taskId, fieldPriority.currentLevel, fieldClient.currentId, fieldProject.currentId,
                                 fieldTask.valueText, fieldDueDate.currentDate, description, "", 0, 0))
    }
    onSaved: fieldDescription.valueText = ""
}
