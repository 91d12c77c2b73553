import QtQuick
import "../Components"

// Placeholder: the access review has no content yet.
ComponentWindowFrame {
    id: root

    property int permissions: 0

    function showEx(newPermissions) {
        permissions = newPermissions
        place(2)
        show()
    }

    width: Math.trunc(global.getSize(850))
    height: Math.trunc(global.getSize(460))
    isMinimizeEnabled: false
    showBorders: false
}
