import QtQuick
import "../Components"

// Placeholder: the form is not built yet; nothing can be sent from it.
ComponentWindowFrame {
    id: root

    property int taskId: 0

    function showEx(newTaskId) {
        taskId = newTaskId
        if (newTaskId === 0) {
            close()
            return
        }
        showCentered()
    }

    width: Math.trunc(global.getSize(430))
    height: Math.trunc(global.getSize(300))
}
