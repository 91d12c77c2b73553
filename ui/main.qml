pragma ComponentBehavior: Bound


import QtQuick
import QtQuick.Window
import QtQuick.Controls
import org.corvane.Defines 1.0
import Corvane

// The main window: one screen at a time, the timer screen in three view modes and the title-bar
// row. It hosts the secondary windows, the tray, the back end's events and the quit path, each a
// component of its own.
Window {
    id: root
    objectName: "main"

    property int viewMode: 0
    property int dragWidth: 0
    property int dragHeight: 0
    readonly property real timerWidth: Global.getSize((isWideFormat ? 798 : 400) + dragWidth)
    readonly property real viewProjectHeight: Global.getSize((isWideFormat ? 510 : 410) + dragHeight)
    readonly property bool isShowProjects: viewMode !== 0
    readonly property bool isShowTaskDetails: viewMode === 2
    readonly property bool isWideFormat: viewMode !== 0

    readonly property real dragBorderWidth: Global.getSize(3)
    readonly property real dragBorderCornerWidth: Global.getSize(5)
    property bool isDragWidthAtMinimum: false
    property bool isDragHeightAtMinimum: false
    // In unscaled units, like dragHeight, so that the task list never shrinks below its header
    // whatever the zoom.
    readonly property real minDragHeight: isShowProjects
                                          && viewProject ? viewProject.minimumHeight / Global.sizeCoeff - (isWideFormat ? 510 : 410)
                                          : 0

    readonly property bool isTimerScreen: Gui.currentScreen === Defines.ScreenTimer

    // Set once the splash is on the screen (or, should no frame come, shortly after the start).
    property bool screensWanted: false
    readonly property ViewLoginPage viewLoginPage: loginPageSlot.item as ViewLoginPage
    readonly property ViewTimer viewTimer: timerSlot.item as ViewTimer
    readonly property ViewProject viewProject: projectSlot.item as ViewProject
    readonly property ViewTaskDetails viewTaskDetails: taskDetailsSlot.item as ViewTaskDetails
    readonly property real bannerOffset: viewUpdate.visible ? Global.getSize(22) : 0

    // Every tray message also goes out here, so that what the member was told can be followed.
    signal notificationShown(string title, string text)

    function showNotification(title, text, quiet) {
        tray.showNotification(title, text, quiet)
    }

    // Raises the zoom slider by a tenth and floors it again 900 ms later: every scaled size is
    // evaluated anew, which repaints windows that a move or resize left half drawn.
    function redrawNudge() {
        Global.zoom = Math.min(Global.zoom + 0.1, Global.zoomMax)
        if (!timerFix.running)
            timerFix.start()
    }

    function hideMainWindow() {
        // Without a tray nothing could bring a hidden window back: minimise instead.
        if (tray.available)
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
        quitPath.endApplication()
    }

    function quitApp() {
        quitPath.quitApp()
    }


    function finishLaunch(permissionWord) {
        if (permissionWord === 7) {
            Gui.splashScreenFinished()
            return
        }
        root.hide()
        windows.window("windowPermissions").showEx(permissionWord)
        Gui.grantPermissions()
    }

    function startUp() {
        const h = Gui.screenHeight()
        const zoom = Prefs.adjustZoom()
        if (zoom === 100) {
            if (h <= 900)
                Global.sizeCoeff = Math.max(Prefs.adjustZoomMin() / 100, h / 1000)
        } else {
            Global.sizeCoeff = zoom / 100
        }
        Global.setScale(Global.sizeCoeff)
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


    flags: Qt.Window | Qt.FramelessWindowHint
    visible: true
    title: Gui.appName()
    width: Math.trunc(columnMain.width + (taskDetailsSlot.visible ? taskDetailsSlot.width : 0))
    height: Math.trunc(columnMain.height + bannerOffset)

    Component.onCompleted: startUp()

    onClosing: close => {
        if (quitPath.isQuitting)
            return
        // A close by the window manager takes the close dot's path: the tracker goes on.
        close.accepted = false
        hideMainWindow()
    }

    // Only a loss of the activation closes the timer menu: the click that opens it on a window
    // that is not active also hands the window its activation, a moment later.
    onActiveChanged: {
        if (!active && popupAppMenu.visible)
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

    Connections {
        target: Global

        function onSignalCoeffChanged() {
            if (root.viewProject)
                root.viewProject.closeMenu()
        }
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

        // The screens behind the splash are made once the splash is on the screen: the member
        // sees the window at once, and its screens are built while the splash shows.
        ComponentScreenSlot {
            id: welcomeSlot
            wanted: root.screensWanted
            visible: Gui.currentScreen === Defines.ScreenWelcome
            screen: ViewWelcome {
                objectName: "viewWelcome"
                width: 620
                height: 440
            }
        }

        ComponentScreenSlot {
            id: windowingSystemMessageSlot
            wanted: root.screensWanted
            visible: Gui.currentScreen === Defines.ScreenWindowingSystemMessage
            screen: ViewWindowingSystemMessage {
                objectName: "viewWindowingSystemMessage"
                width: 600
                height: 400
            }
        }

        ComponentScreenSlot {
            id: loginPageSlot
            wanted: root.screensWanted
            visible: Gui.currentScreen === Defines.ScreenLogin
            screen: ViewLoginPage {
                objectName: "viewLoginPage"
                width: 412
                height: 508
                blocked: windows.isSelectServerVisible
                isStaged: Base.isStaged
                onVisibleChanged: clear()
            }
        }

        ComponentScreenSlot {
            id: timerSlot
            wanted: root.screensWanted
            visible: root.isTimerScreen
            screen: ViewTimer {
                objectName: "viewTimer"
                width: root.timerWidth
                height: Global.getSize(300 + (root.isShowProjects ? 0 : root.dragHeight))
                isWideFormat: root.isWideFormat
                isStaged: Base.isStaged
                isIdle: Base.isIdle
                strIdleTime: Base.idleFormatString
                color: Base.isOffline ? Global.colorRed
                                      : (Base.runningTaskId !== 0 ? Global.colorGreen : Global.colorLightGrey)
            }
        }

        ComponentScreenSlot {
            id: projectSlot
            wanted: root.screensWanted
            visible: root.isTimerScreen && root.isShowProjects
            screen: ViewProject {
                objectName: "viewProject"
                width: root.timerWidth
                height: root.viewProjectHeight
                isWideFormat: root.isWideFormat
                isShowTaskDetails: root.isShowTaskDetails
                bottomMenuHeight: Math.trunc(bottomMenuSlot.height)
            }
        }

        ComponentScreenSlot {
            id: bottomMenuSlot
            wanted: root.screensWanted
            visible: root.isTimerScreen
            screen: ViewBottomMenu {
                objectName: "viewBottomMenu"
                width: root.timerWidth
                height: Global.getSize(40)
                isWideFormat: root.isWideFormat
                isShowProjects: root.isShowProjects
            }
        }
    }

    ComponentScreenSlot {
        id: taskDetailsSlot
        wanted: root.screensWanted
        visible: root.isTimerScreen && root.isShowProjects && root.isShowTaskDetails
        anchors.left: columnMain.right
        anchors.top: columnMain.top
        anchors.bottom: columnMain.bottom
        screen: ViewTaskDetails {
            objectName: "viewTaskDetails"
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            width: Global.getSize(402)
            isWideFormat: root.isWideFormat
        }
    }

    ViewUpdateAvailable {
        id: viewUpdate
        objectName: "viewUpdate"
        visible: root.isTimerScreen && canBeShown
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: Global.getSize(22)
        onContentClicked: {
            if (windows.isVisible("wndUpdate"))
                windows.window("wndUpdate").raise()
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
        height: Global.getSize(38.6)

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
            lblTitle.anchors.horizontalCenterOffset: taskDetailsSlot.visible ? -taskDetailsSlot.width / 2 : 0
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
                    x: root.timerWidth - Global.getSize(modelData.offset)
                    y: Global.getSize(8)
                    width: Global.getSize(22)
                    height: width

                    Image {
                        anchors.centerIn: parent
                        width: Global.getSize(16)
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
                            font.pixelSize: Global.getPixelSize(12)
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
                   : root.timerWidth - Global.getSize(28)
                anchors.verticalCenter: parent.verticalCenter
                width: Global.getSize(14.8)
                height: width
                sourceSize.width: width
                sourceSize.height: height
                source: maPreferences.containsMouse ? "qrc:/icons/other/preferences_hover.svg"
                                                    : "qrc:/icons/other/preferences.svg"

                Timer {
                    id: timerPrefs
                    objectName: "timerPrefs"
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
                            popupAppMenu.pop_height = Math.trunc(root.height - Global.getSize(39))
                            popupAppMenu.open()
                        } else {
                            popupAppMenuLogin.open()
                        }
                    }
                }
            }

            // Beside the icon, not inside it: a popup follows its parent's rotation, and inside the
            // turning icon the tip would swing round onto the icon and its neighbours and take
            // their clicks.
            ToolTip {
                id: prefToolTip
                objectName: "prefToolTip"
                visible: maPreferences.containsMouse && !popupAppMenu.visible && !popupAppMenuLogin.visible
                delay: 0
                x: prefIcon.x + (prefIcon.width - width) / 2
                // Below the icon's top by the icon's offset in the row plus its height, less 6.
                y: prefIcon.y + prefIcon.y + prefIcon.height - Global.getSize(6)
                contentItem: Label {
                    text: qsTr("Preferences")
                    font.pixelSize: Global.getPixelSize(12)
                }
            }
        }

        ComponentInternetProblem {
            objectName: "internetProblemStrip"
            visible: Base.isOffline && root.isWideFormat
            width: Global.getSize(597)
            height: Global.getSize(25)
            y: Global.getSize(5)
            x: (titleRow.width - width) / 2 - (taskDetailsSlot.visible ? taskDetailsSlot.width / 2 : 0)
        }
    }

    Timer {
        id: justClosedReset
        interval: 0
        onTriggered: popupAppMenuLogin.justClosed = false
    }

    PopupItemsMenu {
        id: popupAppMenuLogin
        objectName: "popupAppMenuLogin"

        // The press that closed the menu must not reopen it through the icon beneath.
        property bool justClosed: false

        x: root.width - width - 2
        y: Global.getSize(35)
        isShowTimer: false
        anchorMargin: Global.getSize(8)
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
            justClosedReset.start()
        }
        onSignalItemClicked: itemIndex => {
            switch (itemIndex) {
            case 0:
                Gui.openUrlDashboard()
                break
            case 1:
                windows.window("wndAbout").showEx()
                break
            case 2:
                Gui.hideBar()
                root.endApplication()
                break
            }
        }
    }

    // Secondary windows: one instance each, made when first opened, never destroyed.
    ComponentWindowHost {
        id: windows
        mainWindow: root
        onServerChoiceClosed: isStaged => {
            Base.isStaged = isStaged
            if (!isStaged)
                root.viewLoginPage.userLogin(true)
        }
        onPermissionsReviewClosed: {
            if (Gui.checkPermissions()) {
                root.visible = true
                Gui.splashScreenFinished()
            } else {
                root.endApplication()
            }
        }
    }

    Timer {
        id: timerLaunch
        objectName: "timerLaunch"
        interval: 2000
        running: true
        onTriggered: root.finishLaunch(Base.getPermissions())
    }

    // The screens are made just after the first frame, outside the frame's own handling; the
    // longer interval covers a window that is not exposed at once.
    Timer {
        id: screensTimer
        interval: 500
        running: true
        onTriggered: root.screensWanted = true
    }

    Connections {
        target: root
        enabled: !root.screensWanted

        function onFrameSwapped() {
            screensTimer.interval = 0
            screensTimer.restart()
        }
    }

    Timer {
        id: timerFix
        objectName: "timerFix"
        interval: 900
        onTriggered: Global.zoom = Math.floor(Global.zoom)
    }


    PopupItemsMenu {
        id: popupAppMenu
        objectName: "popupAppMenu"
        y: Global.getSize(35)
        x: root.isShowTaskDetails ? root.width - width - 4 - Global.getSize(400) : root.width - width - 2
        separatorIndex1: 1
        separatorIndex2: 6
        isCapped: true
        isAnchorVisible: false
        anchorMargin: Global.getSize(8)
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
        // The press outside that closes the menu goes on to the overlap area, which keeps it and
        // its click. Closed any other way (a row, the loss of the activation), the menu leaves no
        // click to take: one kept back would be lost on the form or button the member clicks next.
        onClosed: overlapRelease.start()
        onSignalItemClicked: itemIndex => {
            switch (itemIndex) {
            case 0:
                root.showMinimized()
                break
            case 1:
                windows.window("wndCreateNewTask").showEx()
                break
            case 2:
                Gui.openUrlDashboard()
                break
            case 3:
                Gui.openUrlHelpCenter()
                break
            case 4:
                windows.window("wndAbout").showEx()
                break
            case 5:
            case 6:
                windows.window("wndPreferences").showEx()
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

    // Runs once the event that closed the timer menu has been delivered: by then a press that
    // closed it from outside has reached the overlap area.
    Timer {
        id: overlapRelease
        interval: 0
        onTriggered: {
            if (!mouseAreaOverlap.pressed && !popupAppMenu.visible)
                mouseAreaOverlap.enabled = false
        }
    }



    ComponentTray {
        id: tray
        onNotificationShown: (title, text) => root.notificationShown(title, text)
        onQuitRequested: root.quitApp()
        onActivated: root.bringMainWindowBack()
    }

    ComponentBackendEvents {
        windows: windows
        tray: tray
        viewTimer: root.viewTimer
        viewUpdate: viewUpdate
        onScreenChanged: screen => root.moveForScreen(screen)
        onMainWindowRequested: root.bringMainWindowBack()
        onQuitRequested: root.quitApp()
        onComeForward: {
            // Brings the window in front of the others without keeping it there.
            root.flags = Qt.Window | Qt.FramelessWindowHint | Qt.X11BypassWindowManagerHint | Qt.WindowStaysOnTopHint
            root.flags = Qt.Window | Qt.FramelessWindowHint
        }
    }

    ComponentQuitPath {
        id: quitPath
        mainWindow: root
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
