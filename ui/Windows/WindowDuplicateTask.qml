import QtQuick
import Corvane

// Makes a new task out of an existing one: the task form filled from that task, its name marked
// as a copy. The source task is not changed.
ComponentTaskForm {
    id: root

    function showEx(newTaskId) {
        if (newTaskId === 0) {
            close()
            return
        }
        place()
        fillFromTask(newTaskId, "(copied)")
        bringToFront()
    }

    textHeading: qsTr("Duplicate Task")
    textAction: qsTr("Duplicate Task")
    iconAction: "qrc:/icons/window/duplicate_task.svg"

    onActionClicked: {
        if (!checkRequired())
            return
        waitFor(Base.apiCreateNewTask(fieldPriority.currentLevel, fieldClient.currentId, fieldProject.currentId,
                                      fieldProject.currentName, fieldTask.valueText, fieldDueDate.currentDate,
                                      descriptionForService()))
    }
}
