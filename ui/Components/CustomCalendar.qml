pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Corvane

// Month calendar of the due-date row. A picked day is built from its cell's own year, month and
// day as local midnight: the grid hands its dates to QML as UTC midnight, which local time would
// show as the day before west of UTC.
ColumnLayout {
    id: root
    objectName: "datePicker"

    property var selectedTime: 0
    property date selected_date: new Date()
    property date date_string: new Date()
    property alias month: grid.month
    property alias year: grid.year
    property var locale: Qt.locale("en_US")

    signal click_event()

    // Assigning a date equal to selected_date notifies nothing, so a user that returns the grid to
    // a stored month calls this instead.
    function showMonth(d) {
        grid.month = d.getMonth()
        grid.year = d.getFullYear()
    }

    function monthBack() {
        if (month - 1 < 0) {
            month = 11
            year = year - 1
        } else {
            month = month - 1
        }
    }

    function monthForward() {
        if (month + 1 < 12) {
            month = month + 1
        } else {
            month = 0
            year = year + 1
        }
    }

    function pickDay(cellYear, cellMonth, cellDay) {
        const picked = new Date(cellYear, cellMonth, cellDay)
        selectedTime = picked.getTime()
        date_string = picked
        click_event()
    }

    onSelected_dateChanged: showMonth(selected_date)
    Component.onCompleted: showMonth(selected_date)

    Label {
        id: lblYear
        objectName: "lblYear"

        Layout.alignment: Qt.AlignHCenter
        text: String(root.year)
    }

    RowLayout {
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: root.width

        Label {
            id: lblBack
            objectName: "lblBack"

            text: "<"
            color: "black"
            font.family: "Corvane Sans"
            font.pixelSize: 20

            MouseArea {
                objectName: "maBack"

                anchors.fill: parent
                onClicked: root.monthBack()
            }
        }

        Label {
            id: lblMonth
            objectName: "lblMonth"

            readonly property var monthNames: [
                qsTr("January"), qsTr("February"), qsTr("March"), qsTr("April"), qsTr("May"),
                qsTr("June"), qsTr("July"), qsTr("August"), qsTr("September"), qsTr("October"),
                qsTr("November"), qsTr("December")
            ]

            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: monthNames[root.month]
            color: Global.colorGreen
        }

        Label {
            id: lblForward
            objectName: "lblForward"

            text: ">"
            color: "black"
            font.family: "Corvane Sans"
            font.pixelSize: 20

            MouseArea {
                objectName: "maForward"

                anchors.fill: parent
                onClicked: root.monthForward()
            }
        }
    }

    DayOfWeekRow {
        id: dayOfWeekRow
        objectName: "dayOfWeekRow"

        Layout.fillWidth: true
        // Qt 6.4 describes no type for a locale to its tools; the binding is sound.
        locale: root.locale // qmllint disable type

        delegate: Text {
            required property string shortName

            text: shortName
            color: Global.colorGreen
            font.family: "Corvane Sans"
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }

    MonthGrid {
        id: grid
        objectName: "grid"

        Layout.fillWidth: true
        locale: root.locale // qmllint disable type

        delegate: Text {
            id: txt_d

            required property var model
            readonly property int cellDay: model.day
            readonly property int cellMonth: model.month
            readonly property int cellYear: model.year
            readonly property bool isToday: {
                const now = new Date()
                return cellDay === now.getDate() && cellMonth === now.getMonth()
            }
            readonly property bool isCurrentItem: root.selectedTime !== 0
                ? new Date(cellYear, cellMonth, cellDay).getTime() === root.selectedTime
                : isToday

            objectName: "txt_d"
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            opacity: cellMonth === grid.month ? 1 : 0.5
            font: grid.font
            text: cellDay

            Rectangle {
                objectName: "highlight"

                anchors.fill: parent
                anchors.margins: -4
                z: -2
                radius: 4
                color: Global.colorGreen
                visible: txt_d.isCurrentItem
            }

            MouseArea {
                anchors.fill: parent
                onClicked: root.pickDay(txt_d.cellYear, txt_d.cellMonth, txt_d.cellDay)
            }
        }
    }
}
