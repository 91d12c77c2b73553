import QtQuick
import QtQuick.Controls
import Corvane

// Due-date row. The date lives as the text the service uses ("5/Mar/2025"); the calendar square is
// an item of the row, shown by the icon and hidden only by a pick.
Item {
    id: root

    readonly property var monthAbbreviations: ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul",
        "Aug", "Sep", "Oct", "Nov", "Dec"]

    property color colorName: Global.colorGrey
    property string currentDate: ""
    property int popupY: 0
    // The month the calendar opens at: the date last read from the row, else the row's creation.
    property date current_date: new Date()
    readonly property bool isHovered: maSpace.containsMouse || maAction.containsMouse

    // Day, month abbreviation and year between "/"; null when the text does not have that form.
    function parseSlashDate(str) {
        const pieces = String(str).split("/")
        if (pieces.length !== 3)
            return null
        const leadingNumber = piece => {
            const digits = /^\s*(\d+)/.exec(piece)
            return digits ? parseInt(digits[1], 10) : NaN
        }
        const month = monthAbbreviations.indexOf(pieces[1].trim())
        if (month < 0)
            return null
        return new Date(leadingNumber(pieces[2]), month, leadingNumber(pieces[0]))
    }

    function formatDate(d) {
        return d.getDate() + "/" + monthAbbreviations[d.getMonth()] + "/" + d.getFullYear()
    }

    function openCalendar() {
        if (currentDate.length > 0) {
            const parsed = parseSlashDate(currentDate)
            // A text that is no date leaves the calendar at the month it last had.
            if (parsed !== null && !isNaN(parsed.getTime()))
                current_date = parsed
        }
        calendar.selected_date = current_date
        calendar.showMonth(current_date)
        popupCalendar.visible = true
    }

    height: Global.getSize(62)

    Label {
        id: lblName
        objectName: "lblName"

        x: Global.getSize(10)
        y: Global.getSize(10)
        text: qsTr("DUE DATE")
        color: root.colorName
        font.family: "Corvane Sans"
        font.styleName: "Regular"
        font.pixelSize: Global.getPixelSize(12)
    }

    Item {
        id: itemValue

        anchors.fill: parent
        anchors.topMargin: root.height * 0.4

        Label {
            id: lblValue
            objectName: "lblValue"

            anchors.left: parent.left
            anchors.leftMargin: Global.getSize(10)
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: root.currentDate.length > 0 ? root.currentDate : qsTr("Select due date")
            color: root.currentDate.length > 0 ? Global.colorGrey : Global.colorGreyBorder
            font.family: "Corvane Sans"
            font.styleName: "Regular"
            font.pixelSize: Global.getPixelSize(17)
        }

        MouseArea {
            id: maSpace
            objectName: "maSpace"

            anchors.fill: parent
            hoverEnabled: true
        }

        Item {
            id: itemAction
            objectName: "itemAction"

            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            width: height

            Image {
                id: imgCalendar
                objectName: "imgCalendar"

                anchors.centerIn: parent
                height: Global.getSize(14.7)
                width: height
                fillMode: Image.PreserveAspectFit
                sourceSize.height: Math.max(1, Math.ceil(height))
                source: root.isHovered ? "qrc:/icons/window/calendar_green.svg"
                                       : "qrc:/icons/window/calendar.svg"
            }

            MouseArea {
                id: maAction
                objectName: "maAction"

                anchors.fill: parent
                hoverEnabled: true
                onClicked: root.openCalendar()
            }
        }
    }

    Rectangle {
        id: bottomBorder
        objectName: "bottomBorder"

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 2
        color: root.isHovered ? Global.colorGreen : Global.colorGreyBorder
    }

    Rectangle {
        id: popupCalendar
        objectName: "popupCalendar"

        anchors.centerIn: parent
        z: 999
        width: root.width * 0.7
        height: width
        visible: false
        color: Global.colorWhite
        border.width: 1
        border.color: Global.colorGreen
        radius: 5

        CustomCalendar {
            id: calendar
            objectName: "calendar"

            anchors.centerIn: parent
            locale: Qt.locale("en_EN")
            month: root.current_date.getMonth()
            year: root.current_date.getFullYear()

            onClick_event: {
                root.currentDate = root.formatDate(calendar.date_string)
                popupCalendar.visible = false
            }
        }
    }
}
