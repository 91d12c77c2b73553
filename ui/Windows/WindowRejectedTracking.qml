import QtQuick
import "../Components"

// Placeholder content; the show-once gate is real, the main window relies on it.
ComponentWindowFrame {
    id: root

    property string header: qsTr("Timer could not be started")
    property bool isShown: false
    property bool redisplayable: false
    property string message: ""

    function showEx(strMessage) {
        if (visible || isShown)
            return
        message = strMessage
        showCentered()
        isShown = true
    }

    width: Math.trunc(global.getSize(480))
    height: Math.trunc(global.getSize(300))

    onVisibleChanged: {
        if (!visible && redisplayable)
            isShown = false
    }
}
