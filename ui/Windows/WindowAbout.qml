import QtQuick
import QtQuick.Controls
import Corvane

// Name, version and the libraries the tracker is built on, each with its project's page. Fixed
// pixel sizes: the zoom does not touch this window.
ComponentWindowFrame {
    id: root

    // The libraries the program links, with their projects' home pages; the last ones serve
    // the Linux build only.
    readonly property var libraries: [
        { "name": "Qt 6", "url": "https://www.qt.io" },
        { "name": "OpenSSL 3", "url": "https://www.openssl.org" },
        { "name": "OpenCV", "url": "https://opencv.org" },
        { "name": "libjpeg-turbo", "url": "https://libjpeg-turbo.org" },
        { "name": "libX11", "url": "https://www.x.org" },
        { "name": "QtKeychain", "url": "https://github.com/frankosterfeld/qtkeychain" }
    ]
    readonly property string creditsText: buildCredits(Gui.isLinuxOs() ? libraries.length : 2)

    function buildCredits(count) {
        const lines = [qsTr("Libraries:")]
        for (let i = 0; i < count; ++i) {
            if (i > 0)
                lines.push("")
            lines.push(libraries[i].name)
            lines.push("<a href=\"" + libraries[i].url + "\">" + libraries[i].url + "</a>")
        }
        return lines.join("<br>")
    }

    function showEx() {
        showCentered()
    }

    width: 420
    height: 435
    color: "#f2f2f2"
    isFixed: true
    isMinimizeEnabled: true
    showBorders: false
    stripColor: "#d8d8d8"
    colorTitlebar: Global.colorGrey

    Rectangle {
        objectName: "logoTile"
        x: 32
        y: 51
        width: 64
        height: 64
        radius: 12
        color: Global.colorGreen

        Item {
            anchors.centerIn: parent
            width: 40
            height: 40
            clip: true

            Image {
                anchors.centerIn: parent
                width: 48
                height: 48
                sourceSize.width: width
                sourceSize.height: height
                fillMode: Image.PreserveAspectFit
                source: "qrc:/icons/other/app_icon.svg"
            }
        }
    }

    Label {
        id: lblName
        objectName: "lblName"
        x: 110
        y: 73
        text: Gui.appName()
        textFormat: Text.PlainText
        color: Global.colorGrey
        font.pixelSize: 12
    }

    Label {
        id: lblVersion
        objectName: "lblVersion"
        x: 110
        y: 90
        // The version file beside the program may hold anything: never markup.
        text: qsTr("Version:") + " " + Gui.appVersion()
        textFormat: Text.PlainText
        color: Global.colorGrey
        font.pixelSize: 12
    }

    Rectangle {
        objectName: "creditsBox"
        x: 32
        y: 134
        width: 350
        height: 267
        color: "#f8f9fa"

        ScrollView {
            anchors.fill: parent
            clip: true
            ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

            TextArea {
                id: txtCredits
                objectName: "txtCredits"
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.WrapAnywhere
                padding: 20
                textFormat: TextEdit.RichText
                text: root.creditsText
                color: Global.colorGrey
                font.family: "Corvane Sans"
                font.styleName: "Regular"
                font.pixelSize: 12
                background: null
                onLinkActivated: link => Gui.openURL(link)

                HoverHandler {
                    cursorShape: txtCredits.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.IBeamCursor
                }
            }
        }
    }
}
