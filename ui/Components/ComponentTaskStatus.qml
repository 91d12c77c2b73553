import QtQuick

// The statuses to which a task of any other status may move; it can offer the task's own.
ListModel {
    ListElement {
        elId: 3
        elName: qsTr("On Hold")
    }
    ListElement {
        elId: 4
        elName: qsTr("Requestor Feedback")
    }
    ListElement {
        elId: 8
        elName: qsTr("Completed")
    }
    ListElement {
        elId: 9
        elName: qsTr("Cancelled")
    }
}
