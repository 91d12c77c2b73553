import QtQuick
import Corvane

// Adds a new task to one of the organization's projects from an empty form.
ComponentTaskForm {
    id: root

    function showEx() {
        place()
        clearForm()
        bringToFront()
    }

    textHeading: qsTr("Create New Task")
    textAction: qsTr("Create New Task")
    iconAction: "qrc:/icons/window/add_new.svg"
    colorCaptions: Global.colorGreen
    captionProject: qsTr("PROJECT*")

    onActionClicked: {
        if (!checkRequired())
            return
        waitFor(Base.apiCreateNewTask(fieldPriority.currentLevel, fieldClient.currentId, fieldProject.currentId,
                                      fieldProject.currentName, fieldTask.valueText, fieldDueDate.currentDate,
                                      descriptionForService()))
    }
}
