import QtQuick

// The statuses to which a task in progress may move.
ListModel {
    ListElement {
        elId: 2
        elName: qsTr("QA Review")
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
