import QtQuick

// Placeholder: the task list is not drawn yet.
Item {
    id: root

    property int bottomMenuHeight: 0
    property bool isWideFormat: false
    property bool isShowTaskDetails: false
    // The list header and one pixel: the main window never lets the list shrink below it.
    readonly property int minimumHeight: Math.trunc(global.getSize((isWideFormat ? 91 : 191) + 19)) + 1

    function closeMenu() {
    }
}
