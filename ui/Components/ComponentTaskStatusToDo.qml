import QtQuick

// The statuses to which a task to do, or a rejected one, may move.
ListModel {
    ListElement {
        elId: 22
        elName: qsTr("In Progress")
    }
    ListElement {
        elId: 3
        elName: qsTr("On Hold")
    }
    ListElement {
        elId: 9
        elName: qsTr("Cancelled")
    }
}
