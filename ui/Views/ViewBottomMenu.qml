import QtQuick

// Placeholder: the status strip is not drawn yet.
Item {
    id: root

    property bool isWideFormat: false
    property bool isShowProjects: false
}
