import QtQuick
import Corvane

// The one way the tracker ends.
QtObject {
    id: root

    required property Window mainWindow
    property bool isQuitting: false

    // With a task running, the stop and its last activity record get 6.5 s to reach the offline
    // queue and the network before the process ends.
    readonly property Timer quitTimer: Timer {
        objectName: "quitTimer"
        interval: 6500
        onTriggered: root.endApplication()
    }

    function endApplication() {
        if (isQuitting)
            return
        isQuitting = true
        mainWindow.close()
        // exit rather than quit: a quit request from outside the tracker (the session manager)
        // is taken as the start of this path, and would begin it again.
        Qt.exit(0)
    }

    function quitApp() {
        if (quitTimer.running)
            return
        Gui.hideBar()
        if (Base.runningTaskId !== 0) {
            Base.toggleTaskTimer(Models.taskIdToProjectId(Base.activeTaskId), false, true)
            mainWindow.hide()
            quitTimer.start()
        } else {
            endApplication()
        }
    }
}
