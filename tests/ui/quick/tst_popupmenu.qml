import QtQuick
import QtTest
import Corvane

Item {
    id: scene

    width: 600
    height: 900

    ListModel {
        id: threeRows
        ListElement { elName: "Dashboard"; elIcon: "qrc:/icons/timer/dashboard.svg"; elIconHovered: "qrc:/icons/timer/dashboard_hovered.svg" }
        ListElement { elName: "About"; elIcon: "qrc:/icons/timer/about_time_track.svg"; elIconHovered: "qrc:/icons/timer/about_time_track_hovered.svg" }
        ListElement { elName: "Quit"; elIcon: "qrc:/icons/timer/quit_time_track.svg"; elIconHovered: "qrc:/icons/timer/quit_time_track_hovered.svg" }
    }

    ListModel {
        id: rows
    }

    PopupItemsMenu {
        id: menu
        x: 300
        y: 20
    }

    // The timer screen's menu.
    PopupItemsMenu {
        id: cappedMenu
        x: 300
        y: 20
        isCapped: true
        isAnchorVisible: false
    }

    SignalSpy {
        id: itemSpy
        signalName: "signalItemClicked"
    }

    SignalSpy {
        id: toggleSpy
        target: Base
        signalName: "sig_toggleTaskTimer"
    }

    TestCase {
        name: "PopupMenu"
        when: windowShown

        // Whether the menu was still open when it reported the row, by row index.
        property var openWhenReported: []

        function findChild(item, name) {
            if (!item)
                return null
            if (item.objectName === name)
                return item
            // data: the child items and the other objects, such as timers.
            const kids = item.data || []
            for (let i = 0; i < kids.length; ++i) {
                const found = findChild(kids[i], name)
                if (found)
                    return found
            }
            // The rows of a scroll view lie in its flickable's content item.
            if (item.contentItem && item.contentItem !== item)
                return findChild(item.contentItem, name)
            return null
        }

        // A piece of a menu's drawing, wherever in the popup it lies.
        function part(popup, name) {
            return findChild(popup.background, name) || findChild(popup.contentItem, name)
        }

        function fillRows(count) {
            rows.clear()
            for (let i = 0; i < count; ++i)
                rows.append({ "elName": "Row " + i, "elIcon": "qrc:/icons/timer/dashboard.svg",
                              "elIconHovered": "qrc:/icons/timer/dashboard_hovered.svg" })
        }

        function reset(popup) {
            popup.close()
            popup.isShowTimer = true
            popup.isHideOrg = false
            popup.anchorMargin = 0
            popup.separatorIndex1 = -1
            popup.separatorIndex2 = -1
            popup.model = rows
        }

        function init() {
            Global.sizeCoeff = 1
            reset(menu)
            reset(cappedMenu)
            menu.isAnchorVisible = true
            cappedMenu.isAnchorVisible = false
            cappedMenu.pop_height = 0
            rows.clear()
            itemSpy.clear()
            toggleSpy.clear()
            openWhenReported = []
        }

        function cleanup() {
            menu.close()
            cappedMenu.close()
            tryCompare(menu, "visible", false)
            tryCompare(cappedMenu, "visible", false)
        }

        // No organization exists here (the organization rows are counted in the window's test).
        function test_height_data() {
            return [
                { tag: "sign-in menu", showTimer: false, hideOrg: false, sep1: -1, sep2: -1, rows: 3, coeff: 1, height: 91.5 },
                { tag: "task menu", showTimer: true, hideOrg: true, sep1: 4, sep2: -1, rows: 5, coeff: 1, height: 198.5 },
                { tag: "members' task menu: no row 4, no strip", showTimer: true, hideOrg: true, sep1: 4, sep2: -1, rows: 4, coeff: 1, height: 165, grownHeight: 198.5 },
                { tag: "defaults, no rows", showTimer: true, hideOrg: false, sep1: -1, sep2: -1, rows: 0, coeff: 1, height: 98 },
                { tag: "hidden timer hides the organizations", showTimer: false, hideOrg: false, sep1: 1, sep2: 6, rows: 10, coeff: 1, height: 281 },
                { tag: "second separator alone", showTimer: false, hideOrg: true, sep1: -1, sep2: 0, rows: 2, coeff: 1, height: 76 },
                { tag: "task menu at 150 %", showTimer: true, hideOrg: true, sep1: 4, sep2: -1, rows: 5, coeff: 1.5, height: 297.75 },
                { tag: "sign-in menu at 55 %", showTimer: false, hideOrg: false, sep1: -1, sep2: -1, rows: 3, coeff: 0.55, height: 50.325 }
            ]
        }

        function test_height(data) {
            Global.sizeCoeff = data.coeff
            menu.isShowTimer = data.showTimer
            menu.isHideOrg = data.hideOrg
            menu.separatorIndex1 = data.sep1
            menu.separatorIndex2 = data.sep2
            fillRows(data.rows)
            fuzzyCompare(menu.height, data.height, 0.001)
            fuzzyCompare(menu.width, 200 * data.coeff, 0.001)
            menu.open()
            tryCompare(menu, "opened", true)
            fuzzyCompare(menu.height, data.height, 0.001)
            const sections = part(menu, "columnMain")
            compare(findChild(sections, "rectStartStop").visible, data.showTimer)
            compare(findChild(sections, "lvOrganizations").visible, data.showTimer && !data.hideOrg)
            compare(findChild(sections, "separatorItems").visible, data.showTimer)
            // The height follows the rows at all times.
            rows.append({ "elName": "One more", "elIcon": "", "elIconHovered": "" })
            fuzzyCompare(menu.height, data.grownHeight !== undefined ? data.grownHeight
                                                                 : data.height + 24.5 * data.coeff, 0.001)
        }

        function test_itemBlock_data() {
            return [
                { tag: "separators after rows 1 and 6", sep1: 1, sep2: 6,
                  rowsY: [0, 24.5, 58, 82.5, 107, 131.5, 156, 189.5, 214, 238.5], strips: [49, 180.5], block: 263 },
                { tag: "no separators", sep1: -1, sep2: -1,
                  rowsY: [0, 24.5, 49, 73.5, 98, 122.5, 147, 171.5, 196, 220.5], strips: [], block: 245 },
                { tag: "after the last row", sep1: 9, sep2: -1,
                  rowsY: [0, 24.5, 49, 73.5, 98, 122.5, 147, 171.5, 196, 220.5], strips: [245], block: 254 }
            ]
        }

        function test_itemBlock(data) {
            menu.separatorIndex1 = data.sep1
            menu.separatorIndex2 = data.sep2
            fillRows(10)
            menu.open()
            tryCompare(menu, "opened", true)
            const block = part(menu, "itemItems")
            fuzzyCompare(block.height, data.block, 0.001)
            for (let k = 0; k < 10; ++k) {
                const row = findChild(block, "menuRow" + k)
                fuzzyCompare(row.y, data.rowsY[k], 0.001)
                fuzzyCompare(row.height, 24.5, 0.001)
                compare(findChild(row, "menuRowText").text, "Row " + k)
            }
            const strip1 = findChild(block, "rectSeparator1")
            const strip2 = findChild(block, "rectSeparator2")
            compare(strip1.visible, data.strips.length > 0)
            compare(strip2.visible, data.strips.length > 1)
            if (data.strips.length > 0)
                fuzzyCompare(strip1.y, data.strips[0], 0.001)
            if (data.strips.length > 1)
                fuzzyCompare(strip2.y, data.strips[1], 0.001)
        }

        function test_rowHoverSwapsIcon() {
            menu.isShowTimer = false
            menu.model = threeRows
            menu.open()
            tryCompare(menu, "opened", true)
            const row = part(menu, "menuRow1")
            const icon = findChild(row, "menuRowIcon")
            compare(icon.source, "qrc:/icons/timer/about_time_track.svg")
            mouseMove(row, row.width / 2, row.height / 2)
            tryCompare(icon, "source", "qrc:/icons/timer/about_time_track_hovered.svg")
            tryCompare(row, "color", Global.colorGreyHovered)
            tryCompare(icon, "status", Image.Ready)
            fuzzyCompare(icon.height, 15, 0.001)
            mouseMove(scene, 10, 880)
            tryCompare(icon, "source", "qrc:/icons/timer/about_time_track.svg")
        }

        function test_anchor_data() {
            return [
                { tag: "sign-in menu", margin: 8, visible: true },
                { tag: "task menu", margin: 31, visible: true },
                { tag: "hidden", margin: 31, visible: false }
            ]
        }

        function test_anchor(data) {
            menu.anchorMargin = data.margin
            menu.isAnchorVisible = data.visible
            menu.isShowTimer = false
            fillRows(3)
            menu.open()
            tryCompare(menu, "opened", true)
            const mark = part(menu, "anchorMark")
            compare(mark.visible, data.visible)
            // The tip stands out above the top edge over the point anchorMargin + 10 from the right.
            const tip = mark.mapToItem(menu.background, mark.width / 2, mark.height / 2)
            fuzzyCompare(tip.x, menu.width - data.margin - 10, 0.001)
            const corners = [[0, 0], [mark.width, 0], [0, mark.height], [mark.width, mark.height]]
            let top = 1e9
            for (const c of corners)
                top = Math.min(top, mark.mapToItem(menu.background, c[0], c[1]).y)
            fuzzyCompare(top, -10 * (Math.SQRT2 - 1), 0.001)
        }

        function test_itemRowReportsThenCloses() {
            menu.isShowTimer = false
            menu.model = threeRows
            itemSpy.target = menu
            const handler = index => openWhenReported.push(menu.opened)
            menu.signalItemClicked.connect(handler)
            menu.open()
            tryCompare(menu, "opened", true)
            mouseClick(part(menu, "menuRow2"))
            menu.signalItemClicked.disconnect(handler)
            compare(itemSpy.count, 1)
            compare(itemSpy.signalArguments[0][0], 2)
            compare(openWhenReported, [true], "the row is reported before the menu closes")
            tryCompare(menu, "visible", false)
        }

        function test_pressOutsideClosesSilently() {
            menu.model = threeRows
            itemSpy.target = menu
            menu.open()
            tryCompare(menu, "opened", true)
            mousePress(scene, 20, 880)
            mouseRelease(scene, 20, 880)
            tryCompare(menu, "visible", false)
            compare(itemSpy.count, 0)
            compare(toggleSpy.count, 0)
        }

        // Its click is followed through the main window's test, against the service stand-in.
        function test_startStopRowLooksIdle() {
            menu.model = threeRows
            menu.open()
            tryCompare(menu, "opened", true)
            const row = part(menu, "rectStartStop")
            compare(menu.isActive, false)
            compare(findChild(row, "lblStartStop").text, "Start Timer")
            compare(findChild(row, "circleStartStop").color, Global.colorLightGrey)
            const icon = findChild(row, "iconStartStop")
            compare(icon.source, "qrc:/icons/project/start_task.svg")
            tryCompare(icon, "status", Image.Ready)
            fuzzyCompare(icon.height, 15, 0.001)
            verify(icon.width > 0)
        }

        // The whole menu fades in: the background runs the fade and the frame and rows follow it.
        function test_fadeIn() {
            const background = menu.background
            const drawing = part(menu, "rectMain")
            const timer = findChild(background, "timerOpacity")
            for (let round = 0; round < 2; ++round) {
                compare(background.opacity, 0.1)
                compare(drawing.opacity, 0.1)
                menu.open()
                tryCompare(menu, "opened", true)
                verify(timer.running)
                tryCompare(background, "opacity", 1, 1000)
                compare(drawing.opacity, 1)
                compare(timer.running, false, "the fade stops at full opacity")
                menu.close()
                tryCompare(menu, "visible", false)
                compare(background.opacity, 0.1, "the next opening fades in again")
                compare(drawing.opacity, 0.1)
            }
        }

        // The timer menu: its natural height without organizations is 361 (40 + 9 + 22 + 9 + 263
        // + 18); the rows alone take 343, the scroll view the height less 9.
        function test_cap_data() {
            return [
                { tag: "never set", cap: 0, height: 0, scroll: false },
                { tag: "far below", cap: 301, height: 301, scroll: true },
                { tag: "view one pixel short", cap: 351, height: 351, scroll: true },
                { tag: "capped, rows still fit", cap: 355, height: 355, scroll: false },
                { tag: "natural", cap: 361, height: 361, scroll: false },
                { tag: "far above", cap: 811, height: 361, scroll: false }
            ]
        }

        function test_cap(data) {
            cappedMenu.separatorIndex1 = 1
            cappedMenu.separatorIndex2 = 6
            fillRows(10)
            cappedMenu.pop_height = data.cap
            compare(cappedMenu.height, data.height)
            if (data.cap === 0)
                return
            cappedMenu.open()
            tryCompare(cappedMenu, "opened", true)
            const bar = part(cappedMenu, "scrollBar")
            compare(bar.visible, data.scroll)
            const view = part(cappedMenu, "scrollView")
            fuzzyCompare(view.height, data.height - 9, 0.001)
            fuzzyCompare(view.y, 9, 0.001)
        }

        function test_cappedMenuRowsAndItemClicked() {
            cappedMenu.model = threeRows
            cappedMenu.pop_height = 800
            itemSpy.target = cappedMenu
            cappedMenu.open()
            tryCompare(cappedMenu, "opened", true)
            // Only the background fades; the rows are at full opacity at once.
            compare(cappedMenu.background.opacity, 0.1)
            compare(cappedMenu.contentItem.opacity, 1)
            tryCompare(cappedMenu.background, "opacity", 1, 1000)
            cappedMenu.itemClicked(1)
            compare(itemSpy.count, 1)
            compare(itemSpy.signalArguments[0][0], 1)
            verify(cappedMenu.opened, "itemClicked leaves the menu open")
            mouseClick(part(cappedMenu, "menuRow0"))
            compare(itemSpy.count, 2)
            compare(itemSpy.signalArguments[1][0], 0)
            tryCompare(cappedMenu, "visible", false)
            compare(cappedMenu.background.opacity, 0.1)
        }

        // Renderings a person can look at: the menu settled, with a row hovered, and halfway
        // through its fade.
        function picture(popup, name) {
            popup.open()
            tryCompare(popup, "opened", true)
            tryCompare(part(popup, "timerOpacity"), "running", false, 1000)
            mouseMove(scene, 10, 880)
            wait(50)
            grabImage(scene).save(screenshotDir + "/popupitemsmenu-" + name + ".png")
            const row = part(popup, "menuRow1")
            mouseMove(row, row.width / 2, row.height / 2)
            tryCompare(row, "color", Global.colorGreyHovered)
            wait(50)
            grabImage(scene).save(screenshotDir + "/popupitemsmenu-" + name + "-hover.png")
            mouseMove(scene, 10, 880)
            part(popup, "timerOpacity").stop()
            popup.background.opacity = 0.5
            wait(50)
            grabImage(scene).save(screenshotDir + "/popupitemsmenu-" + name + "-half.png")
            popup.close()
            tryCompare(popup, "visible", false)
        }

        function test_pictures() {
            menu.isShowTimer = false
            menu.anchorMargin = 8
            menu.model = threeRows
            picture(menu, "sign-in")
            menu.isShowTimer = true
            menu.isHideOrg = true
            menu.separatorIndex1 = 4
            menu.anchorMargin = 31
            menu.model = rows
            fillRows(5)
            picture(menu, "task")
            menu.isAnchorVisible = false
            picture(menu, "task-no-anchor")
            Global.sizeCoeff = 0.55
            picture(menu, "task-55")
            Global.sizeCoeff = 1
            cappedMenu.separatorIndex1 = 1
            cappedMenu.separatorIndex2 = 6
            fillRows(10)
            cappedMenu.pop_height = 301
            picture(cappedMenu, "timer-capped")
            cappedMenu.pop_height = 811
            picture(cappedMenu, "timer")
            Global.sizeCoeff = 0.55
            cappedMenu.pop_height = 300
            picture(cappedMenu, "timer-55")
            Global.sizeCoeff = 1
        }

        // The rows do not follow a drag, and the row pressed still gets its click when the
        // pointer comes back to it.
        function test_dragMovesNoRow() {
            menu.isShowTimer = false
            menu.model = threeRows
            itemSpy.target = menu
            menu.open()
            tryCompare(menu, "opened", true)
            const row = part(menu, "menuRow1")
            const before = row.mapToItem(scene, 0, 0)
            mousePress(row, 20, 10)
            for (let dy = 5; dy <= 60; dy += 5) {
                mouseMove(row, 20, 10 + dy)
                compare(row.mapToItem(scene, 0, 0), before)
            }
            for (let dy = 55; dy >= 0; dy -= 5)
                mouseMove(row, 20, 10 + dy)
            mouseRelease(row, 20, 10)
            compare(itemSpy.count, 1)
            compare(itemSpy.signalArguments[0][0], 1)
            tryCompare(menu, "visible", false)
        }
    }
}
