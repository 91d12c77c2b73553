import QtQuick
import QtQuick.Controls
import Corvane

// Shown in place of sign-in and timer on a desktop that is not an X11 session.
Rectangle {
    id: root

    color: Global.colorGreen

    Label {
        id: lblMessage
        objectName: "lblWindowingMessage"
        anchors.top: parent.top
        anchors.topMargin: 50
        anchors.horizontalCenter: parent.horizontalCenter
        horizontalAlignment: Text.AlignHCenter
        text: qsTr("Warning! Unfortunately, Wayland windowing system is not supported yet.\nTo run the app, please login with X.org session:\nPower Off / Log Out -> Log Out -> Settings Button -> 'GNOME on Xorg'")
        font.pixelSize: 15

        Image {
            objectName: "imgSession"
            anchors.top: parent.bottom
            anchors.topMargin: 20
            anchors.horizontalCenter: parent.horizontalCenter
            source: "qrc:/icons/other/session.png"
        }
    }
}
