import QtQuick
import QtQuick.Window
import org.corvane.Defines 1.0

// Placeholder main window: shows which screen the tracker is on until the real views exist.
Window {
    id: mainWindow

    readonly property var screenNames: ["Splash", "Welcome", "Windowing system message",
                                        "Sign in", "Timer"]

    width: 360
    height: 640
    visible: true
    flags: Qt.Window | Qt.FramelessWindowHint
    title: Gui.appName()
    color: "#ffffff"

    Column {
        anchors.centerIn: parent
        spacing: 12

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: Gui.appName()
            font.family: "Corvane Sans"
            font.pixelSize: 20
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: mainWindow.screenNames[Gui.currentScreen] || ""
            font.family: "SF Pro Text"
            font.pixelSize: 14
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: Gui.appVersion()
            font.family: "SF Pro Text"
            font.pixelSize: 11
            color: "#808080"
        }
    }

    // Launch: leave the splash screen once the permissions are known to be granted.
    Timer {
        interval: 1500
        running: Gui.currentScreen === Defines.ScreenSplash
        onTriggered: {
            if (Base.getPermissions() === 7)
                Gui.splashScreenFinished()
        }
    }
}
