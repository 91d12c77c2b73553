import QtQuick

// The statuses to which a task on hold may move.
ListModel {
    ListElement {
        elId: 22
        elName: qsTr("In Progress")
    }
    ListElement {
        elId: 9
        elName: qsTr("Cancelled")
    }
}
