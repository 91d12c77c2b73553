pragma ComponentBehavior: Bound

import QtQuick
import Corvane

// The secondary windows of the main window. Each is made when it is first asked for and kept from
// then on: one instance each, which keeps what the member typed while it was hidden.
QtObject {
    id: root

    // The windows' parent: the window manager keeps them above it.
    required property Window mainWindow

    // The windows made so far, by objectName; replaced on each creation so that bindings notice.
    property var made: ({})

    readonly property bool isSelectServerVisible: made.wndSelectServer !== undefined && made.wndSelectServer.visible

    readonly property Component aboutWindow: WindowAbout {
        objectName: "wndAbout"
    }
    readonly property Component createNewTaskWindow: WindowCreateNewTask {
        objectName: "wndCreateNewTask"
    }
    readonly property Component deleteTaskWindow: WindowDeleteTask {
        objectName: "wndDeleteTask"
    }
    readonly property Component duplicateTaskWindow: WindowDuplicateTask {
        objectName: "wndDuplicateTask"
    }
    readonly property Component editTaskWindow: WindowEditTask {
        objectName: "wndEditTask"
    }
    readonly property Component internetProblemWindow: WindowInternetProblem {
        objectName: "wndInternetProblem"
    }
    readonly property Component preferencesWindow: WindowPreferences {
        objectName: "wndPreferences"
    }
    readonly property Component updateTaskStatusWindow: WindowUpdateTaskStatus {
        objectName: "wndUpdateTaskStatus"
    }
    readonly property Component updateTaskStatusClientReviewWindow: WindowUpdateTaskStatusClientReview {
        objectName: "wndUpdateTaskStatusClientReview"
    }
    readonly property Component stoppedInvalidTaskWindow: WindowRejectedTracking {
        objectName: "windowStoppedInvalidTask"
        redisplayable: true
        header: qsTr("Time tracking for this task is stopped")
    }
    readonly property Component selectServerWindow: WindowSelectServer {
        objectName: "wndSelectServer"
        onVisibleChanged: {
            if (!visible)
                root.serverChoiceClosed(isStaged)
        }
    }
    readonly property Component rejectedTrackingWindow: WindowRejectedTracking {
        objectName: "windowRejectedTracking"
    }
    readonly property Component rejectedUserDisabledWindow: WindowRejectedUserDisabled {
        objectName: "windowRejectedUserDisabled"
    }
    readonly property Component userNotVerifiedWindow: WindowRejectedUserNotVerified {
        objectName: "windowUserNotVerified"
    }
    readonly property Component timeProblemWindow: WindowTimeProblem {
        objectName: "windowTimeProblem"
    }
    readonly property Component idleTimeWindow: WindowIdleTime {
        objectName: "wndIdleTime"
    }
    readonly property Component updateWindow: WindowUpdate {
        objectName: "wndUpdate"
        onUpdateButtonClicked: Updater.updateApp()
        onCancelButtonClicked: Updater.cancelDownload()
    }
    readonly property Component permissionsWindow: WindowPermissions {
        objectName: "windowPermissions"
        onVisibleChanged: {
            if (!visible)
                root.permissionsReviewClosed()
        }
    }
    readonly property Component installerWindow: WindowInstaller {
        objectName: "wndInstaller"
    }

    readonly property var components: ({
        "wndAbout": aboutWindow,
        "wndCreateNewTask": createNewTaskWindow,
        "wndDeleteTask": deleteTaskWindow,
        "wndDuplicateTask": duplicateTaskWindow,
        "wndEditTask": editTaskWindow,
        "wndInternetProblem": internetProblemWindow,
        "wndPreferences": preferencesWindow,
        "wndUpdateTaskStatus": updateTaskStatusWindow,
        "wndUpdateTaskStatusClientReview": updateTaskStatusClientReviewWindow,
        "windowStoppedInvalidTask": stoppedInvalidTaskWindow,
        "wndSelectServer": selectServerWindow,
        "windowRejectedTracking": rejectedTrackingWindow,
        "windowRejectedUserDisabled": rejectedUserDisabledWindow,
        "windowUserNotVerified": userNotVerifiedWindow,
        "windowTimeProblem": timeProblemWindow,
        "wndIdleTime": idleTimeWindow,
        "wndUpdate": updateWindow,
        "windowPermissions": permissionsWindow,
        "wndInstaller": installerWindow
    })

    // The member closed the server choice; isStaged is what was chosen.
    signal serverChoiceClosed(bool isStaged)
    // The access review was closed, granted or not.
    signal permissionsReviewClosed()

    // The window of that objectName, made now if it was not yet.
    function window(name) {
        const existing = made[name]
        if (existing !== undefined)
            return existing
        // Hung below the content item, as a declared window would be: closing the main window on
        // the quit path then leaves the others as they are.
        const created = components[name].createObject(mainWindow.contentItem)
        const next = Object.assign({}, made)
        next[name] = created
        made = next
        return created
    }

    // The window if it was made already, or null: what was never opened needs no closing.
    function ifMade(name) {
        const existing = made[name]
        return existing === undefined ? null : existing
    }

    function close(name) {
        const existing = ifMade(name)
        if (existing !== null)
            existing.close()
    }

    function isVisible(name) {
        const existing = ifMade(name)
        return existing !== null && existing.visible
    }

    function isShown(name) {
        const existing = ifMade(name)
        return existing !== null && existing.isShown
    }
}
