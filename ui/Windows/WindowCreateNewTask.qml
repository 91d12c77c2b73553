import QtQuick
import "../Components"

// Placeholder: the create-task form is not built yet; nothing can be sent from it.
ComponentWindowFrame {
    id: root

    function showEx() {
        showCentered()
    }

    width: Math.trunc(global.getSize(430))
    height: Math.trunc(global.getSize(300))
}
