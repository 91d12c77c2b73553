import QtQuick

// The statuses to which a task in QA review may move.
ListModel {
    ListElement {
        elId: 7
        elName: qsTr("Rejected")
    }
    ListElement {
        elId: 1
        elName: qsTr("Requestor Review")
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
