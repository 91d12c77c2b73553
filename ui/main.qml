import QtQuick
import QtQuick.Window
import QtQuick.Controls
import Qt.labs.platform as Platform
import org.corvane.Defines 1.0
import "Components"
import "Popups"
import "Views"
import "Windows"

// The main window: one screen at a time, the timer screen in three view modes, the title-bar
// row, every secondary window, the tray icon, the back end's events and the quit path.
Window {
    id: root
    objectName: "main"

    property int viewMode: 0
    property int dragWidth: 0
    property int dragHeight: 0
    readonly property real timerWidth: global.getSize((isWideFormat ? 798 : 400) + dragWidth)
    readonly property real viewProjectHeight: global.getSize((isWideFormat ? 510 : 410) + dragHeight)
    readonly property bool isShowProjects: viewMode !== 0
    readonly property bool isShowTaskDetails: viewMode === 2
    readonly property bool isWideFormat: viewMode !== 0

    readonly property real dragBorderWidth: global.getSize(3)
    readonly property real dragBorderCornerWidth: global.getSize(5)
    property bool isDragWidthAtMinimum: false
    property bool isDragHeightAtMinimum: false
    // In unscaled units, like dragHeight, so that the task list never shrinks below its header
    // whatever the zoom.
    readonly property real minDragHeight: isShowProjects
                                          ? viewProject.minimumHeight / global.sizeCoeff - (isWideFormat ? 510 : 410)
                                          : 0

    readonly property bool isTimerScreen: Gui.currentScreen === Defines.ScreenTimer
    readonly property real bannerOffset: viewUpdate.visible ? global.getSize(22) : 0
    property bool isQuitting: false

    // Every tray message also goes out here, so that what the member was told can be followed.
    signal notificationShown(string title, string text)

    function showNotification(title, text, quiet) {
        sysTray.showMessage(title, Gui.trayMessageText(text))
        notificationShown(title, text)
    }

    // Raises the zoom slider by a tenth and floors it again 900 ms later: every scaled size is
    // evaluated anew, which repaints windows that a move or resize left half drawn.
    function redrawNudge() {
        wndPreferences.sliderValue = wndPreferences.sliderValue + 0.1
        if (!timerFix.running)
            timerFix.start()
    }

    function hideMainWindow() {
        // Without a tray nothing could bring a hidden window back: minimise instead.
        if (sysTray.available)
            root.hide()
        else
            root.showMinimized()
    }

    function bringMainWindowBack() {
        root.show()
        root.raise()
        root.requestActivate()
    }

    function endApplication() {
        if (isQuitting)
            return
        isQuitting = true
        root.close()
        Qt.quit()
    }

    // With a task running, the stop and its last activity record get 6.5 s to reach the offline
    // queue and the network before the process ends.
    function quitApp() {
        if (quitTimer.running)
            return
        Gui.hideBar()
        if (Base.runningTaskId !== 0) {
            Base.toggleTaskTimer(Models.taskIdToProjectId(Base.activeTaskId), false, true)
            root.hide()
            quitTimer.start()
        } else {
            endApplication()
        }
    }

    function finishLaunch(permissionWord) {
        if (permissionWord === 7) {
            Gui.splashScreenFinished()
            return
        }
        root.hide()
        windowPermissions.showEx(permissionWord)
        Gui.grantPermissions()
    }

    function startUp() {
        const h = Gui.screenHeight()
        const zoom = Prefs.adjustZoom()
        if (zoom === 100) {
            if (h <= 900)
                global.sizeCoeff = Math.max(Prefs.adjustZoomMin() / 100, h / 1000)
        } else {
            global.sizeCoeff = zoom / 100
        }
        wndPreferences.setScale(global.sizeCoeff)
        root.x = Math.trunc(Gui.screenX() + Gui.screenWidth() / 2 - 215)
        root.y = Math.trunc(Math.max(100, Gui.screenY() + Gui.screenHeight() / 2 - 225))
    }

    function moveForScreen(screen) {
        const wasVisible = root.visible
        if (wasVisible)
            root.hide()
        viewMode = 1
        // The new size first: a window manager may place a window anew when it is resized after
        // it was shown.
        columnMain.forceLayout()
        let newX = Gui.screenX()
        let newY = Gui.screenY()
        const sizes = {}
        sizes[Defines.ScreenWelcome] = [620, 440]
        sizes[Defines.ScreenWindowingSystemMessage] = [600, 400]
        sizes[Defines.ScreenLogin] = [412, 508]
        const size = sizes[screen]
        if (size !== undefined) {
            const dx = Gui.screenWidth() / 2 - size[0] / 2
            if (dx > 0)
                newX += dx
            const dy = Gui.screenHeight() / 2 - size[1] / 2
            if (dy > 0)
                newY += dy
        }
        root.y = Math.trunc(newY)
        root.x = Math.trunc(newX)
        if (wasVisible)
            root.show()
        redrawNudge()
    }

    function dispatchWindow(appWindow, param) {
        switch (appWindow) {
        case Defines.WindowMain:
            bringMainWindowBack()
            break
        case Defines.WindowAbout:
            wndAbout.showEx()
            break
        case Defines.WindowCreateNewTask:
            wndCreateNewTask.showEx()
            break
        case Defines.WindowDeleteTask:
            wndDeleteTask.showEx(param)
            break
        case Defines.WindowDuplicateTask:
            wndDuplicateTask.showEx(param)
            break
        case Defines.WindowEditTask:
            wndEditTask.showEx(param)
            break
        case Defines.WindowInstaller:
            wndInstaller.showEx()
            break
        case Defines.WindowNotificationLogin:
            if (param !== 0)
                showNotification(qsTr("Time Tracker"), qsTr("You've signed in as \"%1\"").arg(Base.userName()), false)
            else
                showNotification(qsTr("Time Tracker"), qsTr("You've signed out"), false)
            break
        case Defines.WindowNotificationTimer:
            notifyTimer(param)
            break
        case Defines.WindowPreferences:
            wndPreferences.showEx(param)
            break
        case Defines.WindowUpdateTaskStatus:
            wndUpdateTaskStatus.showEx(param)
            break
        case Defines.WindowUpdateTaskStatusClientReview:
            wndUpdateTaskStatusClientReview.showEx(param)
            break
        case Defines.WindowUpdate:
            wndUpdate.showEx()
            break
        default:
            break
        }
    }

    function notifyTimer(taskId) {
        if (!Prefs.isShowNotificationTimer())
            return
        if (taskId > 0) {
            let name = Models.taskIdToTaskName(taskId)
            if (name === "")
                name = Prefs.getRunningTaskName()
            if (name === "")
                showNotification(qsTr("Time Tracker"), qsTr("Started timer for task \"unknown\""), false)
            else
                showNotification(qsTr("Time Tracker"), qsTr("Started timer for task \"%1\"").arg(name), false)
            return
        }
        const stopped = Models.taskIdToTaskName(Base.prevRunningTaskId())
        if (stopped !== "")
            showNotification(qsTr("Time Tracker"), qsTr("Stopped timer for task \"%1\"").arg(stopped), false)
    }

    // The rejected-tracking notice opens only for the first rejection after a start or stop
    // request; later background checks raise the notification alone.
    function rejectTracking(title, notification, windowMessage) {
        if (!windowRejectedTracking.isShown)
            showNotification(title, notification, false)
        if (Base.show_some_notify)
            windowRejectedTracking.showEx(windowMessage)
        Base.set_show_some_notify(false)
    }

    function stopInvalidTask(notification, windowMessage) {
        if (!windowStoppedInvalidTask.isShown)
            showNotification(qsTr("Time tracking is stopped"), notification, false)
        windowStoppedInvalidTask.showEx(windowMessage)
    }

    flags: Qt.Window | Qt.FramelessWindowHint
    visible: true
    title: Gui.appName()
    width: Math.trunc(columnMain.width + (viewTaskDetails.visible ? viewTaskDetails.width : 0))
    height: Math.trunc(columnMain.height + bannerOffset)

    Component.onCompleted: startUp()

    onClosing: close => {
        if (isQuitting)
            return
        // A close by the window manager takes the close dot's path: the tracker goes on.
        close.accepted = false
        hideMainWindow()
    }

    onActiveChanged: {
        if (popupAppMenu.visible)
            popupAppMenu.close()
    }

    onIsShowProjectsChanged: {
        dragWidth = 0
        dragHeight = 0
    }

    onDragWidthChanged: {
        if (dragWidth < 0) {
            dragWidth = 0
            isDragWidthAtMinimum = true
        } else {
            isDragWidthAtMinimum = false
        }
    }

    onDragHeightChanged: {
        if (dragHeight < minDragHeight) {
            dragHeight = Math.trunc(minDragHeight)
            isDragHeightAtMinimum = true
        } else {
            isDragHeightAtMinimum = false
        }
    }

    Global {
        id: global
        objectName: "global"
        onSignalCoeffChanged: viewProject.closeMenu()
    }

    Column {
        id: columnMain
        objectName: "columnMain"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.topMargin: root.bannerOffset
        spacing: 0

        ViewSplashScreen {
            id: viewSplashScreen
            objectName: "viewSplashScreen"
            visible: Gui.currentScreen === Defines.ScreenSplash
            width: 430
            height: 450
        }

        ViewWelcome {
            id: viewWelcome
            objectName: "viewWelcome"
            visible: Gui.currentScreen === Defines.ScreenWelcome
            width: 620
            height: 440
        }

        ViewWindowingSystemMessage {
            id: viewWindowingSystemMessage
            objectName: "viewWindowingSystemMessage"
            visible: Gui.currentScreen === Defines.ScreenWindowingSystemMessage
            width: 600
            height: 400
        }

        ViewLoginPage {
            id: viewLoginPage
            objectName: "viewLoginPage"
            visible: Gui.currentScreen === Defines.ScreenLogin
            width: 412
            height: 508
            blocked: wndSelectServer.visible
            isStaged: Base.isStaged
            onVisibleChanged: clear()
        }

        ViewTimer {
            id: viewTimer
            objectName: "viewTimer"
            visible: root.isTimerScreen
            width: root.timerWidth
            height: global.getSize(300 + (root.isShowProjects ? 0 : root.dragHeight))
            isWideFormat: root.isWideFormat
            isStaged: Base.isStaged
            isIdle: Base.isIdle
            strIdleTime: Base.idleFormatString
            color: Base.isOffline ? global.colorRed
                                  : (Base.runningTaskId !== 0 ? global.colorGreen : global.colorLightGrey)
        }

        ViewProject {
            id: viewProject
            objectName: "viewProject"
            visible: root.isTimerScreen && root.isShowProjects
            width: root.timerWidth
            height: root.viewProjectHeight
            isWideFormat: root.isWideFormat
            isShowTaskDetails: root.isShowTaskDetails
            bottomMenuHeight: Math.trunc(viewBottomMenu.height)
        }

        ViewBottomMenu {
            id: viewBottomMenu
            objectName: "viewBottomMenu"
            visible: root.isTimerScreen
            width: root.timerWidth
            height: global.getSize(40)
            isWideFormat: root.isWideFormat
            isShowProjects: root.isShowProjects
        }
    }

    ViewTaskDetails {
        id: viewTaskDetails
        objectName: "viewTaskDetails"
        visible: root.isTimerScreen && root.isShowProjects && root.isShowTaskDetails
        anchors.left: columnMain.right
        anchors.top: columnMain.top
        anchors.bottom: columnMain.bottom
        width: global.getSize(402)
        isWideFormat: root.isWideFormat
    }

    ViewUpdateAvailable {
        id: viewUpdate
        objectName: "viewUpdate"
        visible: root.isTimerScreen && canBeShown
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: global.getSize(22)
        onContentClicked: {
            if (wndUpdate.visible)
                wndUpdate.raise()
            else
                Base.checkUpdate()
        }
    }

    // The title-bar row: drag area, title bar with the view-mode and preferences icons, and the
    // offline strip.
    Item {
        id: titleRow
        objectName: "titleRow"
        y: root.bannerOffset
        width: root.width
        height: global.getSize(38.6)

        MouseArea {
            id: maTitleDrag
            objectName: "maTitleDrag"

            property real pressX: 0
            property real pressY: 0

            anchors.fill: parent
            acceptedButtons: Qt.LeftButton
            onPressed: mouse => {
                pressX = mouse.x
                pressY = mouse.y
            }
            onPositionChanged: {
                const cursor = Gui.getMousePos()
                root.x = cursor.x - pressX
                root.y = cursor.y - pressY - root.bannerOffset
            }
            onReleased: root.redrawNudge()
        }

        ComponentTitlebar {
            id: titlebar
            objectName: "titlebar"
            anchors.fill: parent
            textTitlebar: qsTr("Corvane Time Tracker")
            isMinimizeEnabled: true
            isFixed: false
            lblTitle.anchors.horizontalCenterOffset: viewTaskDetails.visible ? -viewTaskDetails.width / 2 : 0
            onSignalClose: root.hideMainWindow()
            onSignalMinimize: root.showMinimized()

            Repeater {
                model: [
                    { "mode": 0, "tip": qsTr("View Mode: Small"), "icon": "icon_green_timer", "offset": 99 },
                    { "mode": 1, "tip": qsTr("View Mode: Medium"), "icon": "icon_timer_task_list", "offset": 77 },
                    { "mode": 2, "tip": qsTr("View Mode: Large"), "icon": "icon_full_app", "offset": 55 }
                ]

                delegate: Item {
                    id: modeIcon

                    required property var modelData

                    objectName: "viewModeIcon" + modelData.mode
                    visible: root.isTimerScreen
                    x: root.timerWidth - global.getSize(modelData.offset)
                    y: global.getSize(8)
                    width: global.getSize(22)
                    height: width

                    Image {
                        anchors.centerIn: parent
                        width: global.getSize(16)
                        height: width
                        sourceSize.width: width
                        sourceSize.height: height
                        source: "qrc:/icons/timer/" + modeIcon.modelData.icon
                                + ((root.viewMode === modeIcon.modelData.mode || maMode.containsMouse) ? "" : "_off")
                                + ".png"
                    }

                    MouseArea {
                        id: maMode
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: root.viewMode = modeIcon.modelData.mode
                    }

                    ToolTip {
                        visible: maMode.containsMouse
                        delay: 0
                        contentItem: Label {
                            text: modeIcon.modelData.tip
                            textFormat: Text.PlainText
                            font.pixelSize: Math.max(1, Math.round(global.getSize(12)))
                        }
                    }
                }
            }

            Image {
                id: prefIcon
                objectName: "prefIcon"

                property bool pressedWhileMenuOpen: false

                visible: Gui.currentScreen === Defines.ScreenSplash || Gui.currentScreen === Defines.ScreenLogin
                         || root.isTimerScreen
                x: Gui.currentScreen === Defines.ScreenSplash ? 430 - 32
                   : Gui.currentScreen === Defines.ScreenLogin ? 412 - 32
                   : root.timerWidth - global.getSize(28)
                anchors.verticalCenter: parent.verticalCenter
                width: global.getSize(14.8)
                height: width
                sourceSize.width: width
                sourceSize.height: height
                source: maPreferences.containsMouse ? "qrc:/icons/other/preferences_hover.svg"
                                                    : "qrc:/icons/other/preferences.svg"

                Timer {
                    id: timerPrefs
                    interval: 50
                    onTriggered: prefIcon.rotation += 15
                }

                MouseArea {
                    id: maPreferences
                    objectName: "maPreferences"
                    anchors.fill: parent
                    hoverEnabled: true
                    onContainsMouseChanged: {
                        if (!timerPrefs.running)
                            timerPrefs.start()
                    }
                    onPressed: prefIcon.pressedWhileMenuOpen = popupAppMenuLogin.justClosed
                    onClicked: {
                        if (prefIcon.pressedWhileMenuOpen || popupAppMenu.visible || popupAppMenuLogin.visible)
                            return
                        if (root.isTimerScreen) {
                            mouseAreaOverlap.enabled = true
                            popupAppMenu.pop_height = Math.trunc(root.height - global.getSize(39))
                            popupAppMenu.open()
                        } else {
                            popupAppMenuLogin.open()
                        }
                    }
                }

                ToolTip {
                    id: prefToolTip
                    objectName: "prefToolTip"
                    visible: maPreferences.containsMouse && !popupAppMenu.visible && !popupAppMenuLogin.visible
                    delay: 0
                    x: (prefIcon.width - width) / 2
                    // Measured from the icon's top, which sits below the title row's top.
                    y: prefIcon.y + prefIcon.height - global.getSize(6)
                    contentItem: Label {
                        text: qsTr("Preferences")
                        font.pixelSize: Math.max(1, Math.round(global.getSize(12)))
                    }
                }
            }
        }

        ComponentInternetProblem {
            objectName: "internetProblemStrip"
            visible: Base.isOffline && root.isWideFormat
            width: global.getSize(597)
            height: global.getSize(25)
            y: global.getSize(5)
            x: (titleRow.width - width) / 2 - (viewTaskDetails.visible ? viewTaskDetails.width / 2 : 0)
        }
    }

    PopupItemsMenu {
        id: popupAppMenuLogin
        objectName: "popupAppMenuLogin"

        // The press that closed the menu must not reopen it through the icon beneath.
        property bool justClosed: false

        x: root.width - width - 2
        y: global.getSize(35)
        isShowTimer: false
        anchorMargin: global.getSize(8)
        model: ListModel {
            ListElement {
                elName: qsTr("Dashboard")
                elIcon: "qrc:/icons/timer/dashboard.svg"
                elIconHovered: "qrc:/icons/timer/dashboard_hovered.svg"
            }
            ListElement {
                elName: qsTr("About Corvane Time Tracker")
                elIcon: "qrc:/icons/timer/about_time_track.svg"
                elIconHovered: "qrc:/icons/timer/about_time_track_hovered.svg"
            }
            ListElement {
                elName: qsTr("Quit Corvane Time Tracker")
                elIcon: "qrc:/icons/timer/quit_time_track.svg"
                elIconHovered: "qrc:/icons/timer/quit_time_track_hovered.svg"
            }
        }
        onClosed: {
            justClosed = true
            Qt.callLater(() => popupAppMenuLogin.justClosed = false)
        }
        onSignalItemClicked: itemIndex => {
            switch (itemIndex) {
            case 0:
                Gui.openUrlDashboard()
                break
            case 1:
                wndAbout.showEx()
                break
            case 2:
                Gui.hideBar()
                root.endApplication()
                break
            }
        }
    }

    // Secondary windows: one instance each, created hidden, never destroyed.
    WindowAbout {
        id: wndAbout
        objectName: "wndAbout"
    }

    WindowCreateNewTask {
        id: wndCreateNewTask
        objectName: "wndCreateNewTask"
    }

    WindowDeleteTask {
        id: wndDeleteTask
        objectName: "wndDeleteTask"
    }

    WindowDuplicateTask {
        id: wndDuplicateTask
        objectName: "wndDuplicateTask"
    }

    WindowEditTask {
        id: wndEditTask
        objectName: "wndEditTask"
    }

    WindowInternetProblem {
        id: wndInternetProblem
        objectName: "wndInternetProblem"
    }

    WindowPreferences {
        id: wndPreferences
        objectName: "wndPreferences"
    }

    WindowUpdateTaskStatus {
        id: wndUpdateTaskStatus
        objectName: "wndUpdateTaskStatus"
    }

    WindowUpdateTaskStatusClientReview {
        id: wndUpdateTaskStatusClientReview
        objectName: "wndUpdateTaskStatusClientReview"
    }

    WindowRejectedTracking {
        id: windowStoppedInvalidTask
        objectName: "windowStoppedInvalidTask"
        redisplayable: true
        header: qsTr("Time tracking for this task is stopped")
    }

    WindowSelectServer {
        id: wndSelectServer
        objectName: "wndSelectServer"
        onVisibleChanged: {
            if (visible)
                return
            Base.isStaged = isStaged
            if (!isStaged)
                viewLoginPage.userLogin(true)
        }
    }

    WindowRejectedTracking {
        id: windowRejectedTracking
        objectName: "windowRejectedTracking"
    }

    WindowRejectedUserDisabled {
        id: windowRejectedUserDisabled
        objectName: "windowRejectedUserDisabled"
    }

    WindowRejectedUserNotVerified {
        id: windowUserNotVerified
        objectName: "windowUserNotVerified"
    }

    WindowTimeProblem {
        id: windowTimeProblem
        objectName: "windowTimeProblem"
    }

    WindowIdleTime {
        id: wndIdleTime
        objectName: "wndIdleTime"
    }

    WindowUpdate {
        id: wndUpdate
        objectName: "wndUpdate"
        onUpdateButtonClicked: Updater.updateApp()
        onCancelButtonClicked: Updater.cancelDownload()
    }

    WindowPermissions {
        id: windowPermissions
        objectName: "windowPermissions"
        onVisibleChanged: {
            if (visible)
                return
            if (Gui.checkPermissions()) {
                root.visible = true
                Gui.splashScreenFinished()
            } else {
                root.endApplication()
            }
        }
    }

    WindowInstaller {
        id: wndInstaller
        objectName: "wndInstaller"
    }

    Timer {
        id: timerLaunch
        objectName: "timerLaunch"
        interval: 2000
        running: true
        onTriggered: root.finishLaunch(Base.getPermissions())
    }

    Timer {
        id: timerFix
        objectName: "timerFix"
        interval: 900
        onTriggered: wndPreferences.sliderValue = Math.floor(wndPreferences.sliderValue)
    }

    Timer {
        id: quitTimer
        objectName: "quitTimer"
        interval: 6500
        onTriggered: root.endApplication()
    }

    PopupItemsMenu2 {
        id: popupAppMenu
        objectName: "popupAppMenu"
        y: global.getSize(35)
        x: root.isShowTaskDetails ? root.width - width - 4 - global.getSize(400) : root.width - width - 2
        separatorIndex1: 1
        separatorIndex2: 6
        anchorMargin: global.getSize(8)
        model: ListModel {
            id: lmPopup2
            ListElement {
                elName: qsTr("Hide Timer")
                elIcon: "qrc:/icons/timer/show_timer.svg"
                elIconHovered: "qrc:/icons/timer/show_timer_hovered.svg"
            }
            ListElement {
                elName: qsTr("Add New Task")
                elIcon: "qrc:/icons/timer/add_new_task.svg"
                elIconHovered: "qrc:/icons/timer/add_new_task_hovered.svg"
            }
            ListElement {
                elName: qsTr("Dashboard")
                elIcon: "qrc:/icons/timer/dashboard.svg"
                elIconHovered: "qrc:/icons/timer/dashboard_hovered.svg"
            }
            ListElement {
                elName: qsTr("Help Center")
                elIcon: "qrc:/icons/timer/help_center.svg"
                elIconHovered: "qrc:/icons/timer/help_center_hovered.svg"
            }
            ListElement {
                elName: qsTr("About Corvane Time Tracker")
                elIcon: "qrc:/icons/timer/about_time_track.svg"
                elIconHovered: "qrc:/icons/timer/about_time_track_hovered.svg"
            }
            ListElement {
                elName: qsTr("Preferences")
                elIcon: "qrc:/icons/timer/preferences.svg"
                elIconHovered: "qrc:/icons/timer/preferences_hovered.svg"
            }
            ListElement {
                elName: qsTr("Adjust Zoom")
                elIcon: "qrc:/icons/timer/preferences.svg"
                elIconHovered: "qrc:/icons/timer/preferences_hovered.svg"
            }
            ListElement {
                elName: qsTr("Check for updates")
                elIcon: "qrc:/icons/timer/about_time_track.svg"
                elIconHovered: "qrc:/icons/timer/about_time_track_hovered.svg"
            }
            ListElement {
                elName: qsTr("Sign Out")
                elIcon: "qrc:/icons/timer/sign_out.svg"
                elIconHovered: "qrc:/icons/timer/sign_out_hovered.svg"
            }
            ListElement {
                elName: qsTr("Quit Corvane Time Tracker")
                elIcon: "qrc:/icons/timer/quit_time_track.svg"
                elIconHovered: "qrc:/icons/timer/quit_time_track_hovered.svg"
            }
        }
        onSignalItemClicked: itemIndex => {
            switch (itemIndex) {
            case 0:
                root.showMinimized()
                break
            case 1:
                wndCreateNewTask.showEx()
                break
            case 2:
                Gui.openUrlDashboard()
                break
            case 3:
                Gui.openUrlHelpCenter()
                break
            case 4:
                wndAbout.showEx()
                break
            case 5:
            case 6:
                wndPreferences.showEx()
                break
            case 7:
                Base.checkUpdate()
                break
            case 8:
                Base.signOut()
                break
            case 9:
                root.quitApp()
                break
            }
        }
    }

    // Takes the click that closes the timer menu, so that it starts, selects or opens nothing.
    MouseArea {
        id: mouseAreaOverlap
        objectName: "mouseAreaOverlap"
        anchors.fill: parent
        enabled: false
        onClicked: {
            if (popupAppMenu.visible)
                popupAppMenu.close()
            enabled = false
        }
    }

    Platform.SystemTrayIcon {
        id: sysTray
        visible: true
        icon.source: "qrc:/icons/other/app_icon_green.svg"
        tooltip: qsTr("Corvane Time Tracker")
        menu: Platform.Menu {
            Platform.MenuItem {
                text: qsTr("Quit")
                onTriggered: root.quitApp()
            }
        }
        onActivated: root.bringMainWindowBack()
    }

    Connections {
        target: Gui

        function onCurrentScreenChanged() {
            root.moveForScreen(Gui.currentScreen)
        }

        function onSignalShowWindow(appWindow, param) {
            root.dispatchWindow(appWindow, param)
        }
    }

    Connections {
        target: Base

        function onIsOfflineChanged() {
            if (Base.isOffline)
                wndInternetProblem.showWindow()
            else
                wndInternetProblem.close()
        }

        function onSignalWindowRejectedUserDisabled(msg) {
            if (!windowRejectedUserDisabled.isShown)
                root.showNotification(qsTr("You've been disconnected"), msg, false)
            windowRejectedUserDisabled.showEx()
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
            if (!windowUserNotVerified.isShown)
                root.showNotification(qsTr("Account not verified"),
                                      qsTr("Your account on CORVANE is not verified yet. Please verify in order to track time!"),
                                      false)
            windowUserNotVerified.showEx()
        }

        function onSignalWindowBudgetLimit(msg) {
            if (Prefs.isShowNotificationTimer())
                root.showNotification(qsTr("The project budget limit is reached"), msg, false)
            windowStoppedInvalidTask.showEx(msg)
        }

        function onSignalInvalidTask(organizationChanged) {
            if (organizationChanged)
                root.stopInvalidTask(qsTr("Organization was changed."), qsTr("Organization was changed"))
            else
                root.stopInvalidTask(qsTr("Task is invalid."),
                                     qsTr("Task has been either moved / reassigned, completed or cancelled"))
        }

        function onSignalShowIncorrectTime() {
            windowTimeProblem.showWindow()
        }

        function onSignalShowNotification(msg) {
            root.showNotification(qsTr("Time Tracker"), msg, false)
        }

        function onSiganlCloseWindows() {
            windowRejectedTracking.close()
            windowRejectedUserDisabled.close()
            windowStoppedInvalidTask.close()
            windowUserNotVerified.close()
            wndUpdate.close()
        }

        function onSignalSelectServer() {
            wndSelectServer.showEx()
        }

        function onSignalNewScreenshot() {
            if (Prefs.isShowNotificationScreenshot())
                root.showNotification(qsTr("Time Tracker"), qsTr("Screenshot is taken"), true)
        }

        function onSignalNotifyExceedingEstimated(taskId, percent) {
            root.showNotification(qsTr("Time Tracker"),
                                  qsTr("You have consumed ") + percent
                                  + qsTr("% of the estimated time on this task. Please save your work!"),
                                  false)
        }

        function onSignalUserBecameEnabled() {
            windowRejectedUserDisabled.isShown = false
            windowRejectedTracking.isShown = false
            windowUserNotVerified.isShown = false
        }

        function onUserNotAfk(strIdleInterval) {
            root.showNotification(qsTr("Time Tracker"),
                                  qsTr("You were idle for ") + strIdleInterval + qsTr(" hours. Please check online on ")
                                  + Gui.webAppHost(),
                                  false)
            // Brings the window in front of the others without keeping it there.
            root.flags = Qt.Window | Qt.FramelessWindowHint | Qt.X11BypassWindowManagerHint | Qt.WindowStaysOnTopHint
            root.flags = Qt.Window | Qt.FramelessWindowHint
        }

        function onIdleDetected() {
            viewTimer.showIdleIcon()
            wndIdleTime.showEx()
        }
    }

    Connections {
        target: Updater

        function onSignalNoUpdate() {
            viewUpdate.canBeShown = false
            if (wndUpdate.visible)
                wndUpdate.toStateNoUpdates()
        }

        function onSignalNewUpdate(newVersionStr) {
            viewUpdate.canBeShown = true
            // A download already under way is not offered again.
            if (wndUpdate.currentState === "UPDATING")
                return
            wndUpdate.newVersionStr = newVersionStr
            if (!wndUpdate.visible)
                wndUpdate.showEx()
            wndUpdate.toStateNewUpdate()
            root.showNotification(qsTr("New version ") + newVersionStr + qsTr(" available"),
                                  qsTr("A new version of Corvane Time Tracker is ready to install."), false)
        }

        function onSignalDownloadProgress(progress) {
            wndUpdate.progress = progress
        }

        function onSignalQuitApplication() {
            root.quitApp()
        }

        function onSignalSetOffline() {
            if (wndUpdate.visible)
                wndUpdate.toStateError()
        }

        function onSignalDownloadFailed() {
            if (wndUpdate.visible)
                wndUpdate.toStateError()
        }

        // Only a window still waiting on a check: an offer or a download on screen stays.
        function onSignalCheckFailed() {
            if (wndUpdate.visible && wndUpdate.currentState === "CHECKING")
                wndUpdate.toStateError()
        }
    }

    // Edge and corner resizing, on the timer screen only; declared last so that they lie above
    // everything else, each corner above the two edges it overlaps.
    ComponentResizeArea {
        objectName: "resizeTop"
        x: 0
        y: 0
        width: root.width
        height: root.dragBorderWidth
        cursorShape: Qt.SizeVerCursor
        onMoved: (dx, dy) => {
            root.dragHeight = root.dragHeight - dy
            if (!root.isDragHeightAtMinimum)
                root.y += dy
        }
    }

    ComponentResizeArea {
        objectName: "resizeRight"
        x: root.width - width
        y: 0
        width: root.dragBorderWidth
        height: root.height
        cursorShape: Qt.SizeHorCursor
        onMoved: (dx, dy) => root.dragWidth = root.dragWidth + dx
    }

    ComponentResizeArea {
        objectName: "resizeBottom"
        x: 0
        y: root.height - height
        width: root.width
        height: root.dragBorderWidth
        cursorShape: Qt.SizeVerCursor
        onMoved: (dx, dy) => root.dragHeight = root.dragHeight + dy
    }

    ComponentResizeArea {
        objectName: "resizeLeft"
        x: 0
        y: 0
        width: root.dragBorderWidth
        height: root.height
        cursorShape: Qt.SizeHorCursor
        onMoved: (dx, dy) => {
            root.dragWidth = root.dragWidth - dx
            if (!root.isDragWidthAtMinimum)
                root.x += dx
        }
    }

    ComponentResizeArea {
        objectName: "resizeTopLeft"
        x: 0
        y: 0
        width: root.dragBorderCornerWidth
        height: width
        cursorShape: Qt.SizeFDiagCursor
        onMoved: (dx, dy) => {
            root.dragWidth = root.dragWidth - dx
            root.dragHeight = root.dragHeight - dy
            if (!root.isDragWidthAtMinimum)
                root.x += dx
            if (!root.isDragHeightAtMinimum)
                root.y += dy
        }
    }

    ComponentResizeArea {
        objectName: "resizeTopRight"
        x: root.width - width
        y: 0
        width: root.dragBorderCornerWidth
        height: width
        cursorShape: Qt.SizeBDiagCursor
        onMoved: (dx, dy) => {
            root.dragWidth = root.dragWidth + dx
            root.dragHeight = root.dragHeight - dy
            if (!root.isDragHeightAtMinimum)
                root.y += dy
        }
    }

    ComponentResizeArea {
        objectName: "resizeBottomRight"
        x: root.width - width
        y: root.height - height
        width: root.dragBorderCornerWidth
        height: width
        cursorShape: Qt.SizeFDiagCursor
        onMoved: (dx, dy) => {
            root.dragWidth = root.dragWidth + dx
            root.dragHeight = root.dragHeight + dy
        }
    }

    ComponentResizeArea {
        objectName: "resizeBottomLeft"
        x: 0
        y: root.height - height
        width: root.dragBorderCornerWidth
        height: width
        cursorShape: Qt.SizeBDiagCursor
        onMoved: (dx, dy) => {
            root.dragWidth = root.dragWidth - dx
            root.dragHeight = root.dragHeight + dy
            if (!root.isDragWidthAtMinimum)
                root.x += dx
        }
    }
}
