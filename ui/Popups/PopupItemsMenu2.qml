import QtQuick
import QtQuick.Controls

// The application menu of the timer screen: the sections of the drop-down menu in a box whose
// height its owner caps to the window, scrolling when the rows are taller than the cap. Only the
// white background fades in; there is no anchor and no outline at the top or bottom.
Popup {
    id: root

    property bool isShowTimer: true
    property bool isHideOrg: false
    // Kept for the interface of the other menu; this one draws no anchor.
    property bool isAnchorVisible: true
    property int anchorMargin: 0
    property int separatorIndex1: -1
    property int separatorIndex2: -1
    property alias model: columnMain.model
    // The greatest height the menu may take; set by the owner before each opening.
    property int pop_height: 0
    readonly property bool isActive: columnMain.isActive

    signal signalItemClicked(int itemIndex)

    // Reports the item as if its row had been clicked, leaving the menu open.
    function itemClicked(itemIndex) {
        signalItemClicked(itemIndex)
    }

    // At least the design width; wider where a row's text needs it.
    width: Math.max(global.getSize(200), Math.ceil(columnMain.naturalWidth))
    height: Math.min(columnMain.height + 2 * rectMain.borderRadius, pop_height)
    padding: 0

    onOpened: timerOpacity.start()
    onClosed: {
        timerOpacity.stop()
        rectBackground.opacity = 0.1
    }

    background: Rectangle {
        id: rectBackground
        objectName: "rectBackground"

        opacity: 0.1

        Timer {
            id: timerOpacity
            objectName: "timerOpacity"
            interval: 25
            repeat: true
            // Counted in tenths, so that ten steps reach exactly 1.
            onTriggered: {
                rectBackground.opacity = Math.min(1, Math.round(rectBackground.opacity * 10 + 1) / 10)
                if (rectBackground.opacity >= 1)
                    stop()
            }
        }
    }

    contentItem: Item {
        id: rectMain
        objectName: "rectMain"

        readonly property real borderRadius: global.getSize(9)

        Rectangle {
            objectName: "header"
            width: parent.width
            height: 2 * rectMain.borderRadius
            radius: rectMain.borderRadius
            color: global.colorWhite
        }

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

        ScrollView {
            id: scrollView
            objectName: "scrollView"
            y: rectMain.borderRadius
            width: rectMain.width
            height: rectMain.height - rectMain.borderRadius
            clip: true
            contentWidth: availableWidth
            contentHeight: columnMain.height

            ScrollBar.vertical: ScrollBar {
                objectName: "scrollBar"
                parent: scrollView
                x: scrollView.width - width
                y: scrollView.topPadding
                height: scrollView.availableHeight
                policy: scrollView.contentHeight > scrollView.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
            }
            ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

            PopupMenuSections {
                id: columnMain
                width: scrollView.availableWidth
                isShowTimer: root.isShowTimer
                isHideOrg: root.isHideOrg
                separatorIndex1: root.separatorIndex1
                separatorIndex2: root.separatorIndex2
                onItemClicked: itemIndex => root.signalItemClicked(itemIndex)
                onFinished: root.close()
            }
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
    }
}
