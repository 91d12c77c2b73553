import QtQuick
import "../Components"

// Placeholder: the idle notice has no content yet.
ComponentWindowFrame {
    id: root

    // Placed anew at every idle second, but never activated or raised over the member's work.
    function showEx() {
        place()
        show()
    }

    width: Math.trunc(global.getSize(430))
    height: Math.trunc(global.getSize(300))
    isMinimizeEnabled: false
}
