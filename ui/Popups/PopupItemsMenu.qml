import QtQuick
import QtQuick.Controls

// The drop-down menu of the sign-in screen and of the task list: a white box with rounded ends,
// an anchor whose tip stands out of the top edge, and the menu's sections. It fades in on opening.
Popup {
    id: root

    property bool isShowTimer: true
    property bool isHideOrg: false
    property bool isAnchorVisible: true
    property int anchorMargin: 0
    property int separatorIndex1: -1
    property int separatorIndex2: -1
    property alias model: columnMain.model
    readonly property bool isActive: columnMain.isActive

    signal signalItemClicked(int itemIndex)

    // At least the design width; wider where a row's text needs it.
    width: Math.max(global.getSize(200), Math.ceil(columnMain.naturalWidth))
    height: columnMain.height + 2 * rectMain.borderRadius
    padding: 0

    onOpened: timerOpacity.start()
    onClosed: {
        timerOpacity.stop()
        rectMain.opacity = 0.1
    }

    background: Item {
        id: rectMain
        objectName: "rectMain"

        readonly property real borderRadius: global.getSize(9)

        opacity: 0.1

        component Cap: Rectangle {
            width: parent.width
            height: 2 * rectMain.borderRadius
            radius: rectMain.borderRadius
            color: global.colorWhite
            border.width: 1
            border.color: global.colorLightGrey
        }

        Cap {
            objectName: "header"
            y: 0
        }

        Rectangle {
            id: anchorMark
            objectName: "anchorMark"
            visible: root.isAnchorVisible
            x: rectMain.width - root.anchorMargin - width
            y: 0
            width: global.getSize(20)
            height: width
            rotation: 45
            color: global.colorWhite
            border.width: 1
            border.color: global.colorLightGrey
        }

        // White under the anchor's lower half and the header's lower outline.
        Rectangle {
            x: rectMain.borderRadius
            y: 1
            width: rectMain.width - 2 * rectMain.borderRadius
            height: global.getSize(30)
            color: global.colorWhite
        }

        Rectangle {
            x: rectMain.width - global.getSize(5) - width
            y: global.getSize(5)
            width: global.getSize(15)
            height: width
            color: global.colorWhite
        }

        Cap {
            objectName: "footer"
            y: rectMain.height - height
        }

        PopupMenuSections {
            id: columnMain
            y: rectMain.borderRadius
            width: rectMain.width
            isShowTimer: root.isShowTimer
            isHideOrg: root.isHideOrg
            separatorIndex1: root.separatorIndex1
            separatorIndex2: root.separatorIndex2
            onItemClicked: itemIndex => root.signalItemClicked(itemIndex)
            onFinished: root.close()
        }

        Rectangle {
            x: 0
            y: rectMain.borderRadius
            width: 1
            height: rectMain.height - 2 * rectMain.borderRadius
            color: global.colorLightGrey
        }

        Rectangle {
            x: rectMain.width - 1
            y: rectMain.borderRadius
            width: 1
            height: rectMain.height - 2 * rectMain.borderRadius
            color: global.colorLightGrey
        }

        Timer {
            id: timerOpacity
            objectName: "timerOpacity"
            interval: 25
            repeat: true
            // Counted in tenths, so that ten steps reach exactly 1.
            onTriggered: {
                rectMain.opacity = Math.min(1, Math.round(rectMain.opacity * 10 + 1) / 10)
                if (rectMain.opacity >= 1)
                    stop()
            }
        }
    }

    contentItem: Item {}
}
