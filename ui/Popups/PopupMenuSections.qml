import QtQuick
import QtQuick.Controls

// The sections of a drop-down menu, top to bottom: the start/stop row of the selected task, the
// organization switch and the item rows. The menu around them draws the frame and closes itself
// on finished().
Item {
    id: root
    objectName: "columnMain"

    property bool isShowTimer: true
    property bool isHideOrg: false
    property int separatorIndex1: -1
    property int separatorIndex2: -1
    property alias model: repMenuItems.model
    readonly property bool isActive: Base.runningTaskId !== 0 && Base.runningTaskId === Base.selectedTaskId
    readonly property bool isShowOrg: isShowTimer && !isHideOrg
    // The width the widest row needs to show its whole text; the menu grows to it.
    readonly property real naturalWidth: {
        let widest = isShowTimer ? lblStartStop.implicitWidth : 0
        for (let i = 0; i < createdRows; ++i) {
            const row = repMenuItems.itemAt(i)
            if (row)
                widest = Math.max(widest, row.textWidth)
        }
        return global.getSize(45) + widest + global.getSize(9)
    }
    // Counted as the rows come and go, so that the width is looked at again once they exist.
    property int createdRows: 0

    // An item row was clicked; the menu reports it before it closes.
    signal itemClicked(int itemIndex)
    // A row has done its work: the menu closes.
    signal finished()

    function toggleTimer() {
        Base.toggleTaskTimer(Models.taskIdToProjectId(Base.selectedTaskId),
                             Base.runningTaskId !== Base.selectedTaskId, false, true)
        finished()
    }

    function switchOrganization(organizationId) {
        // Leaving an organization ends the work on its task: the back end stops it when the
        // organization changes, its interval counted for the organization it belonged to.
        // Choosing the current one again only asks the service to send its lists anew.
        if (Models.currentOrganization !== organizationId) {
            Models.setCurrentOrganization(organizationId)
            Base.deselectTask()
        }
        Base.setCurrentOrganization(organizationId)
        finished()
    }

    // Stacked by hand rather than by a Column: a positioner does not lay out while the menu is
    // closed, and the menu's height must follow the rows at all times.
    height: itemItems.y + itemItems.height

    // A section of the stack: placed under the one before it, taking no room while hidden.
    component Section: Rectangle {
        property Item above: null
        property bool shown: true
        property real shownHeight: 0

        visible: shown
        y: above ? above.y + above.height : 0
        width: root.width
        height: shown ? shownHeight : 0
        color: global.colorWhite
    }

    component SeparatorStrip: Section {
        shownHeight: global.getSize(9)

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
            height: 1
            color: global.colorLightGrey
        }
    }

    // Elided only should a row ever be wider than the menu can grow.
    component RowText: Label {
        x: global.getSize(45)
        width: parent.width - x - global.getSize(9)
        elide: Text.ElideRight
        anchors.verticalCenter: parent.verticalCenter
        color: global.colorGrey
        textFormat: Text.PlainText
        font.family: "Corvane Sans"
        font.bold: true
        font.pixelSize: Math.max(1, Math.round(global.getSize(14)))
    }

    Section {
        id: rectStartStop
        objectName: "rectStartStop"
        shown: root.isShowTimer
        shownHeight: global.getSize(40)
        color: maStartStop.containsMouse ? global.colorGreyHovered : global.colorWhite

        Item {
            width: global.getSize(45)
            height: parent.height

            Rectangle {
                objectName: "circleStartStop"
                anchors.centerIn: parent
                width: global.getSize(29)
                height: width
                radius: width / 2
                color: root.isActive ? global.colorGreen : global.colorLightGrey

                Image {
                    objectName: "iconStartStop"
                    anchors.centerIn: parent
                    anchors.horizontalCenterOffset: root.isActive ? -global.getSize(0.5) : global.getSize(2)
                    height: global.getSize(root.isActive ? 13 : 15)
                    fillMode: Image.PreserveAspectFit
                    sourceSize.height: height
                    source: root.isActive ? "qrc:/icons/project/pause_task.svg" : "qrc:/icons/project/start_task.svg"
                }
            }
        }

        RowText {
            id: lblStartStop
            objectName: "lblStartStop"
            text: root.isActive ? qsTr("Stop Timer") : qsTr("Start Timer")
        }

        MouseArea {
            id: maStartStop
            objectName: "maStartStop"
            anchors.fill: parent
            hoverEnabled: true
            onClicked: root.toggleTimer()
        }
    }

    SeparatorStrip {
        id: separatorOrganizations
        objectName: "separatorOrganizations"
        above: rectStartStop
        shown: root.isShowOrg
    }

    Section {
        id: rectCaption
        objectName: "rectCaption"
        above: separatorOrganizations
        shown: root.isShowOrg
        shownHeight: global.getSize(22)

        Label {
            x: global.getSize(19)
            y: global.getSize(5)
            text: qsTr("YOUR ORGANIZATIONS")
            color: global.colorGrey
            font.family: "Corvane Sans"
            font.styleName: "Regular"
            font.pixelSize: Math.max(1, Math.round(global.getSize(10)))
        }
    }

    ListView {
        id: lvOrganizations
        objectName: "lvOrganizations"

        signal organizationClicked(int organizationId)

        visible: root.isShowOrg
        y: rectCaption.y + rectCaption.height
        width: root.width
        // As tall as its rows: the list never scrolls.
        height: root.isShowOrg ? count * global.getSize(22) : 0
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: Models.organizationModel
        onOrganizationClicked: organizationId => root.switchOrganization(organizationId)

        delegate: Rectangle {
            id: organizationRow

            required property int index
            required property int elId
            required property string elName

            objectName: "organizationRow" + index
            width: ListView.view.width
            height: global.getSize(22)
            color: maOrganization.containsMouse ? global.colorGreyHovered : global.colorWhite

            Image {
                objectName: "tick"
                visible: organizationRow.elId === Models.currentOrganization
                x: global.getSize(15)
                anchors.verticalCenter: parent.verticalCenter
                width: global.getSize(16)
                height: width
                sourceSize.width: width
                sourceSize.height: height
                source: "qrc:/icons/timer/tick.png"
            }

            Label {
                x: global.getSize(40)
                width: global.getSize(160)
                anchors.verticalCenter: parent.verticalCenter
                elide: Text.ElideRight
                text: organizationRow.elName
                textFormat: Text.PlainText
                color: global.colorGrey
                font.family: "Corvane Sans"
                font.bold: true
                font.pixelSize: Math.max(1, Math.round(global.getSize(14)))
            }

            MouseArea {
                id: maOrganization
                anchors.fill: parent
                hoverEnabled: true
                onClicked: organizationRow.ListView.view.organizationClicked(organizationRow.elId)
            }
        }
    }

    SeparatorStrip {
        id: separatorItems
        objectName: "separatorItems"
        above: lvOrganizations
        shown: root.isShowTimer
    }

    Item {
        id: itemItems
        objectName: "itemItems"

        readonly property real itemHeight: global.getSize(24.5)
        readonly property real separatorHeight: global.getSize(9)
        // A separator counts only after a row that exists: the members' four-row task menu
        // shares its separator index with the five-row one.
        readonly property bool hasSeparator1: root.separatorIndex1 >= 0 && root.separatorIndex1 < repMenuItems.count
        readonly property bool hasSeparator2: root.separatorIndex2 >= 0 && root.separatorIndex2 < repMenuItems.count

        // Rows after a separator move down by its strip.
        function rowY(index) {
            return index * itemHeight + (hasSeparator1 && index > root.separatorIndex1 ? separatorHeight : 0)
                    + (hasSeparator2 && index > root.separatorIndex2 ? separatorHeight : 0)
        }

        y: separatorItems.y + separatorItems.height
        width: root.width
        height: repMenuItems.count * itemHeight + (hasSeparator1 ? separatorHeight : 0)
                + (hasSeparator2 ? separatorHeight : 0)

        Repeater {
            id: repMenuItems
            objectName: "repMenuItems"

            onItemAdded: root.createdRows++
            onItemRemoved: root.createdRows--

            delegate: Rectangle {
                id: menuRow

                required property int index
                required property string elName
                required property string elIcon
                required property string elIconHovered
                readonly property real textWidth: menuRowText.implicitWidth

                objectName: "menuRow" + index
                y: itemItems.rowY(index)
                width: itemItems.width
                height: itemItems.itemHeight
                color: maMenuRow.containsMouse ? global.colorGreyHovered : global.colorWhite

                Image {
                    objectName: "menuRowIcon"
                    anchors.horizontalCenter: parent.left
                    anchors.horizontalCenterOffset: global.getSize(22.5)
                    anchors.verticalCenter: parent.verticalCenter
                    height: global.getSize(15)
                    fillMode: Image.PreserveAspectFit
                    sourceSize.height: height
                    source: maMenuRow.containsMouse ? menuRow.elIconHovered : menuRow.elIcon
                }

                RowText {
                    id: menuRowText
                    objectName: "menuRowText"
                    text: menuRow.elName
                }

                MouseArea {
                    id: maMenuRow
                    objectName: "maMenuRow"
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: {
                        root.itemClicked(menuRow.index)
                        root.finished()
                    }
                }
            }
        }

        SeparatorStrip {
            id: rectSeparator1
            objectName: "rectSeparator1"
            shown: itemItems.hasSeparator1
            y: (root.separatorIndex1 + 1) * itemItems.itemHeight
        }

        SeparatorStrip {
            id: rectSeparator2
            objectName: "rectSeparator2"
            shown: itemItems.hasSeparator2
            y: (root.separatorIndex2 + 1) * itemItems.itemHeight + itemItems.separatorHeight
        }
    }
}
