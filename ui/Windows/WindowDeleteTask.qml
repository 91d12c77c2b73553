import QtQuick
import "../Components"

// Placeholder: the delete confirmation is not built yet; nothing can be sent from it.
ComponentWindowFrame {
    id: root

    property int taskId: 0

    function showEx(newTaskId) {
        if (newTaskId === 0 || Base.userId() === 0) {
            close()
            return
        }
        taskId = newTaskId
        showCentered()
    }

    width: Math.trunc(global.getSize(430))
    height: Math.trunc(global.getSize(300))
    showBorders: false
}
