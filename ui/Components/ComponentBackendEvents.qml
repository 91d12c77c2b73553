pragma ComponentBehavior: Bound

import QtQuick
import org.corvane.Defines 1.0
import Corvane

// What the back end reports, turned into windows, tray messages and requests to the main window.
QtObject {
    id: root

    required property ComponentWindowHost windows
    required property ComponentTray tray
    required property ViewTimer viewTimer
    required property ViewUpdateAvailable viewUpdate

    readonly property Connections guiEvents: Connections {
        target: Gui

        function onCurrentScreenChanged() {
            // The task windows act for the member signed in: none stays over the sign-in form.
            if (Gui.currentScreen === Defines.ScreenLogin)
                root.closeTaskWindows()
            root.screenChanged(Gui.currentScreen)
        }

        function onSignalShowWindow(appWindow, param) {
            root.dispatchWindow(appWindow, param)
        }
    }

    readonly property Connections baseEvents: Connections {
        target: Base

        function onIsOfflineChanged() {
            if (Base.isOffline)
                root.windows.window("wndInternetProblem").showWindow()
            else
                root.windows.close("wndInternetProblem")
        }

        function onSignalWindowRejectedUserDisabled(msg) {
            if (!root.windows.isShown("windowRejectedUserDisabled"))
                root.tray.showNotification(qsTr("You've been disconnected"), msg, false)
            root.windows.window("windowRejectedUserDisabled").showEx()
        }

        function onSignalWindowRejectedDailyTimeLimit(isShiftEnabled, msg) {
            if (isShiftEnabled)
                root.rejectTracking(qsTr("No shift scheduled"), msg,
                                    qsTr("Cannot start timer as you can’t track time outside of your shift. Please contact your manager to re-schedule your shift if you want to track time today."))
            else
                root.rejectTracking(qsTr("Daily Time Limit"), msg, msg)
        }

        function onSignalWindowRejectedWeeklyTimeLimit(msg) {
            root.rejectTracking(qsTr("Weekly Time Limit"), msg, msg)
        }

        function onSignalWindowRejectedWeekday(msg) {
            root.rejectTracking(qsTr("Not on schedule"), msg, msg)
        }

        function onSignalWindowUserNotVerified() {
            if (!root.windows.isShown("windowUserNotVerified"))
                root.tray.showNotification(qsTr("Account not verified"),
                                      qsTr("Your account on CORVANE is not verified yet. Please verify in order to track time!"),
                                      false)
            root.windows.window("windowUserNotVerified").showEx()
        }

        function onSignalWindowBudgetLimit(msg) {
            if (Prefs.isShowNotificationTimer())
                root.tray.showNotification(qsTr("The project budget limit is reached"), msg, false)
            root.windows.window("windowStoppedInvalidTask").showEx(msg)
        }

        function onSignalInvalidTask(organizationChanged) {
            if (organizationChanged)
                root.stopInvalidTask(qsTr("Organization was changed."), qsTr("Organization was changed"))
            else
                root.stopInvalidTask(qsTr("Task is invalid."),
                                     qsTr("Task has been either moved / reassigned, completed or cancelled"))
        }

        function onSignalShowIncorrectTime() {
            root.windows.window("windowTimeProblem").showWindow()
        }

        function onSignalShowNotification(msg) {
            root.tray.showNotification(qsTr("Time Tracker"), msg, false)
        }

        // Asked from outside the window (the session ends): the same quit as the menu's.
        function onSignalQuitRequested() {
            root.quitRequested()
        }

        function onSiganlCloseWindows() {
            root.windows.close("windowRejectedTracking")
            root.windows.close("windowRejectedUserDisabled")
            root.windows.close("windowStoppedInvalidTask")
            root.windows.close("windowUserNotVerified")
            root.windows.close("wndUpdate")
        }

        function onSignalSelectServer() {
            root.windows.window("wndSelectServer").showEx()
        }

        function onSignalNewScreenshot() {
            if (Prefs.isShowNotificationScreenshot())
                root.tray.showNotification(qsTr("Time Tracker"), qsTr("Screenshot is taken"), true)
        }

        function onSignalNotifyExceedingEstimated(taskId, percent) {
            root.tray.showNotification(qsTr("Time Tracker"),
                                  qsTr("You have consumed ") + percent
                                  + qsTr("% of the estimated time on this task. Please save your work!"),
                                  false)
        }

        function onSignalUserBecameEnabled() {
            for (const name of ["windowRejectedUserDisabled", "windowRejectedTracking", "windowUserNotVerified"]) {
                const notice = root.windows.ifMade(name)
                if (notice !== null)
                    notice.isShown = false
            }
        }

        function onUserNotAfk(strIdleInterval) {
            root.tray.showNotification(qsTr("Time Tracker"),
                                  qsTr("You were idle for ") + strIdleInterval + qsTr(" hours. Please check online on ")
                                  + Gui.webAppHost(),
                                  false)
            root.comeForward()
        }

        function onIdleDetected() {
            if (root.viewTimer)
                root.viewTimer.showIdleIcon()
            root.windows.window("wndIdleTime").showEx()
        }
    }

    readonly property Connections updaterEvents: Connections {
        target: Updater

        function onSignalNoUpdate() {
            root.viewUpdate.canBeShown = false
            if (root.windows.isVisible("wndUpdate"))
                root.windows.window("wndUpdate").toStateNoUpdates()
        }

        function onSignalNewUpdate(newVersionStr) {
            root.viewUpdate.canBeShown = true
            const update = root.windows.window("wndUpdate")
            // A download already under way is not offered again.
            if (update.currentState === "UPDATING")
                return
            update.newVersionStr = newVersionStr
            if (!update.visible)
                update.showEx()
            update.toStateNewUpdate()
            root.tray.showNotification(qsTr("New version ") + newVersionStr + qsTr(" available"),
                                  qsTr("A new version of Corvane Time Tracker is ready to install."), false)
        }

        function onSignalDownloadProgress(progress) {
            // Progress is shown by the window that started the download.
            const update = root.windows.ifMade("wndUpdate")
            if (update !== null)
                update.progress = progress
        }

        function onSignalQuitApplication() {
            root.quitRequested()
        }

        function onSignalSetOffline() {
            if (root.windows.isVisible("wndUpdate"))
                root.windows.window("wndUpdate").toStateError()
        }

        function onSignalDownloadFailed() {
            if (root.windows.isVisible("wndUpdate"))
                root.windows.window("wndUpdate").toStateError()
        }

        // Only a window still waiting on a check: an offer or a download on screen stays.
        function onSignalCheckFailed() {
            if (root.windows.isVisible("wndUpdate") && root.windows.window("wndUpdate").currentState === "CHECKING")
                root.windows.window("wndUpdate").toStateError()
        }
    }

    signal screenChanged(int screen)
    signal mainWindowRequested()
    signal quitRequested()
    // Idle time was reported: the main window comes in front of the others.
    signal comeForward()

    function dispatchWindow(appWindow, param) {
        switch (appWindow) {
        case Defines.WindowMain:
            root.mainWindowRequested()
            break
        case Defines.WindowAbout:
            root.windows.window("wndAbout").showEx()
            break
        case Defines.WindowCreateNewTask:
            root.windows.window("wndCreateNewTask").showEx()
            break
        case Defines.WindowDeleteTask:
            root.windows.window("wndDeleteTask").showEx(param)
            break
        case Defines.WindowDuplicateTask:
            root.windows.window("wndDuplicateTask").showEx(param)
            break
        case Defines.WindowEditTask:
            root.windows.window("wndEditTask").showEx(param)
            break
        case Defines.WindowInstaller:
            root.windows.window("wndInstaller").showEx()
            break
        case Defines.WindowNotificationLogin:
            if (param !== 0)
                root.tray.showNotification(qsTr("Time Tracker"), qsTr("You've signed in as \"%1\"").arg(Base.userName()), false)
            else
                root.tray.showNotification(qsTr("Time Tracker"), qsTr("You've signed out"), false)
            break
        case Defines.WindowNotificationTimer:
            root.notifyTimer(param)
            break
        case Defines.WindowPreferences:
            root.windows.window("wndPreferences").showEx(param)
            break
        case Defines.WindowUpdateTaskStatus:
            root.windows.window("wndUpdateTaskStatus").showEx(param)
            break
        case Defines.WindowUpdateTaskStatusClientReview:
            root.windows.window("wndUpdateTaskStatusClientReview").showEx(param)
            break
        case Defines.WindowUpdate:
            root.windows.window("wndUpdate").showEx()
            break
        default:
            break
        }
    }

    function closeTaskWindows() {
        for (const name of ["wndCreateNewTask", "wndDuplicateTask", "wndEditTask", "wndUpdateTaskStatus",
                            "wndUpdateTaskStatusClientReview", "wndDeleteTask"])
            root.windows.close(name)
    }

    function notifyTimer(taskId) {
        if (!Prefs.isShowNotificationTimer())
            return
        if (taskId > 0) {
            let name = Models.taskIdToTaskName(taskId)
            if (name === "")
                name = Prefs.getRunningTaskName()
            if (name === "")
                root.tray.showNotification(qsTr("Time Tracker"), qsTr("Started timer for task \"unknown\""), false)
            else
                root.tray.showNotification(qsTr("Time Tracker"), qsTr("Started timer for task \"%1\"").arg(name), false)
            return
        }
        const stopped = Models.taskIdToTaskName(Base.prevRunningTaskId())
        if (stopped !== "")
            root.tray.showNotification(qsTr("Time Tracker"), qsTr("Stopped timer for task \"%1\"").arg(stopped), false)
    }

    // The rejected-tracking notice opens only for the first rejection after a start or stop
    // request; later background checks raise the notification alone.
    function rejectTracking(title, notification, windowMessage) {
        if (!root.windows.isShown("windowRejectedTracking"))
            root.tray.showNotification(title, notification, false)
        if (Base.show_some_notify)
            root.windows.window("windowRejectedTracking").showEx(windowMessage)
        Base.set_show_some_notify(false)
    }

    function stopInvalidTask(notification, windowMessage) {
        if (!root.windows.isShown("windowStoppedInvalidTask"))
            root.tray.showNotification(qsTr("Time tracking is stopped"), notification, false)
        root.windows.window("windowStoppedInvalidTask").showEx(windowMessage)
    }
}
