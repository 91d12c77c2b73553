import QtQuick

// Placeholder: the task-details pane is not drawn yet.
Item {
    id: root

    property bool isWideFormat: false
}
