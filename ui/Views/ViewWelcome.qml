import QtQuick
import QtQuick.Controls
import Corvane

// The two welcome pages of the first start; the second page's button ends the welcome screen.
Item {
    id: root

    property bool firstScreen: true

    Image {
        objectName: "imgWelcome"
        anchors.fill: parent
        sourceSize.width: 620
        sourceSize.height: 440
        source: root.firstScreen ? "qrc:/icons/other/welcome.png" : "qrc:/icons/other/welcome2.png"
    }

    Label {
        objectName: "lblWelcomeHeading"
        anchors.top: parent.top
        anchors.topMargin: 81
        anchors.horizontalCenter: parent.horizontalCenter
        text: root.firstScreen ? qsTr("Welcome to Corvane Time Tracker!") : qsTr("Track all your Projects and Tasks.")
        color: Global.colorWhite
        font.family: "Corvane Sans"
        font.styleName: "Regular"
        font.pixelSize: 22
    }

    Label {
        objectName: "lblWelcomeSubheading"
        anchors.top: parent.top
        anchors.topMargin: 137
        anchors.horizontalCenter: parent.horizontalCenter
        text: root.firstScreen ? qsTr("The all-in-one work time tracker to instantly improve productivity")
                               : qsTr("Save yourself hours each week. Keep everyone in the loop.")
        color: Global.colorGrey
        font.family: "Corvane Sans"
        font.styleName: "Regular"
        font.pixelSize: 14
    }

    Rectangle {
        objectName: "rectDotFirst"
        x: root.width / 2 - 10 - width / 2
        y: 350
        width: 10
        height: 10
        radius: 5
        border.color: Global.colorLightGrey
        color: root.firstScreen ? Global.colorWhite : "transparent"
    }

    Rectangle {
        objectName: "rectDotSecond"
        x: root.width / 2 + 10 - width / 2
        y: 350
        width: 10
        height: 10
        radius: 5
        border.color: Global.colorLightGrey
        color: root.firstScreen ? "transparent" : Global.colorWhite
    }

    Rectangle {
        id: btnWelcome
        objectName: "btnWelcome"
        anchors.top: parent.top
        anchors.topMargin: 370
        anchors.horizontalCenter: parent.horizontalCenter
        width: 110
        height: 20
        radius: 3

        Label {
            objectName: "lblWelcomeButton"
            anchors.centerIn: parent
            text: root.firstScreen ? qsTr("Next") : qsTr("Let's Go!")
            color: Global.colorGrey
            font.family: "SF Pro Text"
            font.pixelSize: 13
        }

        MouseArea {
            objectName: "maWelcome"
            anchors.fill: parent
            onClicked: {
                if (root.firstScreen)
                    root.firstScreen = false
                else
                    Gui.welcomeScreenFinished()
            }
        }
    }
}
