import QtQuick
import QtTest
import Corvane
import org.corvane.Defines 1.0

Item {
    id: scene

    width: 420
    height: 320

    FieldPriority {
        id: field

        x: 15
        y: 10
        width: 390
    }

    SignalSpy {
        id: levelSpy
        signalName: "signalNewLevel"
    }

    TestCase {
        name: "FieldPriority"
        when: windowShown

        function findChild(item, name) {
            if (!item)
                return null
            if (item.objectName === name)
                return item
            // Popups are resources of the item that declares them, not children.
            const kids = Array.from(item.children || []).concat(Array.from(item.resources || []))
            for (const kid of kids) {
                const found = findChild(kid, name)
                if (found)
                    return found
            }
            return null
        }

        function popup() {
            return findChild(field, "popupFieldSelectPriority")
        }

        function popupRow(index) {
            const lv = findChild(popup().background, "lvMain")
            lv.forceLayout()
            tryVerify(() => lv.itemAtIndex(index) !== null, 1000)
            return lv.itemAtIndex(index)
        }

        function openPopup() {
            mouseClick(field, 100, 45)
            tryCompare(popup(), "opened", true)
        }

        function init() {
            Global.sizeCoeff = 1
            popup().close()
            tryCompare(popup(), "visible", false)
            field.currentLevel = Defines.PriorityMinValue
            levelSpy.target = popup()
            levelSpy.clear()
            // Two moves: hover leaves only on a move, not where the pointer already stands.
            mouseMove(scene, 405, 305)
            mouseMove(scene, 410, 310)
        }

        function test_newRowShowsHint() {
            compare(field.currentLevel, 0)
            verify(findChild(field, "lblHint").visible)
            compare(findChild(field, "lblHint").text, "Select Priority")
            compare(findChild(field, "lblName").text, "PRIORITY")
        }

        // Only 1 to 5 are levels; every other value shows the hint and no word.
        function test_levels_data() {
            return [
                { tag: "-1", level: -1, hint: true, word: "" },
                { tag: "0 none", level: 0, hint: true, word: "" },
                { tag: "1 Highest", level: 1, hint: false, word: "Highest", color: "colorRed" },
                { tag: "2 High", level: 2, hint: false, word: "High", color: "colorOrange" },
                { tag: "3 Medium", level: 3, hint: false, word: "Medium", color: "colorLightOrange" },
                { tag: "4 Low", level: 4, hint: false, word: "Low", color: "colorGreen" },
                { tag: "5 Lowest", level: 5, hint: false, word: "Lowest", color: "colorBlue" },
                { tag: "6 the create window's start", level: 6, hint: true, word: "" },
                { tag: "7", level: 7, hint: true, word: "" }
            ]
        }

        function test_levels(data) {
            field.currentLevel = data.level
            compare(findChild(field, "lblHint").visible, data.hint)
            const mark = findChild(field, "priorityLevel")
            compare(mark.currentLevel, data.level)
            const word = findChild(mark, "lblWord")
            verify(word !== null)
            const shownWord = word.visible ? word.text : ""
            compare(shownWord, data.word)
            if (!data.hint) {
                compare(word.color, Global[data.color])
                fuzzyCompare(mark.x, findChild(field, "lblHint").x, 0.001, "the level takes the hint's place")
            }
        }

        function test_choose_data() {
            return [
                { tag: "top row", row: 0, level: Defines.PriorityHighest },
                { tag: "third row", row: 2, level: Defines.PriorityMedium },
                { tag: "bottom row", row: 4, level: Defines.PriorityLowest }
            ]
        }

        function test_choose(data) {
            openPopup()
            verify(!field.enabled)
            verify(!findChild(field, "arrow").isForwardDirection)
            compare(findChild(field, "bottomBorder").color, Global.colorGreen)
            const row = popupRow(data.row)
            compare(findChild(row, "priorityLevel").currentLevel, data.level)
            mouseClick(row)
            compare(levelSpy.count, 1)
            compare(levelSpy.signalArguments[0][0], data.level)
            compare(field.currentLevel, data.level)
            tryCompare(popup(), "opened", false)
            verify(!findChild(field, "lblHint").visible)
            verify(field.enabled)
        }

        function test_popupOffersFiveLevels() {
            field.currentLevel = 3
            openPopup()
            fuzzyCompare(popup().height, 186, 0.001)
            fuzzyCompare(popup().y, 37.2, 0.001)
            compare(popup().width, 390)
            const lv = findChild(popup().background, "lvMain")
            compare(lv.count, 5)
            for (let i = 0; i < 5; ++i) {
                const row = popupRow(i)
                compare(findChild(row, "priorityLevel").currentLevel, i + 1)
                compare(row.color, Global.colorWhite, "no row is marked as the current one")
            }
            mouseWheel(lv, 50, 50, 0, -600)
            mouseDrag(lv, 50, 150, 0, -100)
            compare(lv.contentY, 0, "the rows do not move")
            mousePress(popupRow(1), 40, 10)
            compare(popupRow(1).color, Global.colorLightGreen)
            mouseRelease(popupRow(1), 40, 10)
        }

        function test_pressOutsideEmitsNothing() {
            field.currentLevel = 2
            openPopup()
            mouseClick(scene, 410, 310)
            tryCompare(popup(), "opened", false)
            compare(levelSpy.count, 0)
            compare(field.currentLevel, 2)
        }

        function test_hoverLine_data() {
            return [
                { tag: "away", x: 200, y: 5, green: false },
                { tag: "value area", x: 200, y: 45, green: true },
                { tag: "caption", x: 20, y: 12, green: false }
            ]
        }

        function test_hoverLine(data) {
            mouseMove(field, 200, 45)
            mouseMove(field, data.x, data.y)
            const color = data.green ? Global.colorGreen : Global.colorGreyBorder
            compare(findChild(field, "bottomBorder").color, color)
            compare(findChild(field, "arrow").colorFill, color)
        }

        function test_picture() {
            field.currentLevel = 2
            openPopup()
            waitForRendering(scene)
            grabImage(scene).save(screenshotDir + "/fieldpriority_open.png")
        }
    }
}
