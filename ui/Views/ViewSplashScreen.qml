import QtQuick
import QtQuick.Controls
import Corvane

// The first screen of every start: icon, title, version. The main window's launch timer ends it.
Rectangle {
    id: root

    color: Global.colorGreen

    Rectangle {
        id: rectLogoFrame
        objectName: "rectLogoFrame"
        anchors.top: parent.top
        anchors.topMargin: 83
        anchors.horizontalCenter: parent.horizontalCenter
        width: 120
        height: 120
        color: "transparent"
        clip: true

        Image {
            anchors.centerIn: parent
            width: 148
            height: 148
            sourceSize.width: width
            sourceSize.height: height
            fillMode: Image.PreserveAspectFit
            source: "qrc:/icons/other/app_icon.svg"
        }
    }

    Label {
        objectName: "lblSplashTitle"
        anchors.top: parent.top
        anchors.topMargin: 217
        anchors.horizontalCenter: parent.horizontalCenter
        text: qsTr("Time Tracker")
        color: Global.colorWhite
        font.family: "Corvane Sans"
        font.styleName: "Regular"
        font.pixelSize: Global.getPixelSize(40)
    }

    Label {
        id: lblVersion
        objectName: "lblVersion"
        anchors.top: parent.top
        anchors.topMargin: 314
        anchors.horizontalCenter: parent.horizontalCenter
        text: qsTr("Version:") + " " + Gui.appVersion()
        textFormat: Text.PlainText
        color: Global.colorGrey
        font.family: "Corvane Sans"
        font.styleName: "Regular"
        font.pixelSize: Global.getPixelSize(14)
    }

    Rectangle {
        anchors.top: parent.top
        anchors.topMargin: 356
        anchors.horizontalCenter: parent.horizontalCenter
        width: 270
        height: 10
        radius: 5
    }

    Image {
        anchors.top: parent.top
        anchors.topMargin: 398
        anchors.horizontalCenter: parent.horizontalCenter
        height: 35
        fillMode: Image.PreserveAspectFit
        source: "qrc:/icons/other/copyright.svg"
    }
}
