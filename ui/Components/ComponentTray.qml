import QtQuick
import Qt.labs.platform as Platform
import Corvane

// The tray icon, its menu and the messages it raises.
Platform.SystemTrayIcon {
    id: root

    // Every message also goes out here, so that what the member was told can be followed.
    signal notificationShown(string title, string text)
    signal quitRequested()

    function showNotification(title, text, quiet) {
        root.showMessage(title, Gui.trayMessageText(text))
        notificationShown(title, text)
    }

    visible: true
    icon.source: "qrc:/icons/other/app_icon_green.svg"
    tooltip: qsTr("Corvane Time Tracker")
    menu: Platform.Menu {
        Platform.MenuItem {
            text: qsTr("Quit")
            onTriggered: root.quitRequested()
        }
    }
}
