import QtQuick
import QtQuick.Controls
import QtTest
import Corvane
import org.corvane.Defines 1.0

Item {
    id: scene

    width: 300
    height: 100

    ComponentPriorityLevel {
        id: mark
        x: 10
        y: 10
    }

    Label {
        id: oneLine
        text: "X"
        font.family: "Corvane Sans"
        font.bold: true
        font.pixelSize: Math.max(1, Math.round(Global.getSize(14)))
    }

    TestCase {
        name: "PriorityLevel"
        when: windowShown

        function findChild(item, name) {
            if (item.objectName === name)
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = findChild(item.children[i], name)
                if (found)
                    return found
            }
            return null
        }

        function init() {
            Global.sizeCoeff = 1
            mark.currentLevel = Defines.PriorityMinValue
        }

        // chevrons: [shown, points down, y offset] for the first and the second.
        function test_level_data() {
            return [
                { tag: "highest", level: Defines.PriorityHighest, color: Global.colorRed, word: "Highest", dash: false,
                  first: [true, false, -2.5], second: [true, false, 2.5] },
                { tag: "high", level: Defines.PriorityHigh, color: Global.colorOrange, word: "High", dash: false,
                  first: [true, false, 0], second: [false] },
                { tag: "medium", level: Defines.PriorityMedium, color: Global.colorLightOrange, word: "Medium", dash: true,
                  first: [false], second: [false] },
                { tag: "low", level: Defines.PriorityLow, color: Global.colorGreen, word: "Low", dash: false,
                  first: [true, true, 0], second: [false] },
                { tag: "lowest", level: Defines.PriorityLowest, color: Global.colorBlue, word: "Lowest", dash: false,
                  first: [true, true, -2.5], second: [true, true, 2.5] },
                { tag: "none", level: Defines.PriorityMinValue, color: Global.colorWhite, word: "", dash: false,
                  first: [false], second: [false] },
                { tag: "reset value of the new-task form", level: Defines.PriorityMaxValue, color: Global.colorWhite, word: "", dash: false,
                  first: [true, false, 0], second: [false] },
                { tag: "unknown value", level: 42, color: Global.colorWhite, word: "", dash: false,
                  first: [true, false, 0], second: [false] }
            ]
        }

        function test_level(data) {
            // From another level, so that every change is seen at once.
            mark.currentLevel = data.level === Defines.PriorityLowest ? Defines.PriorityHighest : Defines.PriorityLowest
            mark.currentLevel = data.level
            compare(mark.usedColor, data.color)
            const word = findChild(mark, "lblWord")
            compare(word.text, data.word)
            compare(word.color, data.color)
            compare(word.textFormat, Text.PlainText)
            compare(findChild(mark, "dash").visible, data.dash)
            const names = ["chevron1", "chevron2"]
            const expected = [data.first, data.second]
            for (let i = 0; i < 2; ++i) {
                const chevron = findChild(mark, names[i])
                compare(chevron.visible, expected[i][0], names[i])
                if (!expected[i][0])
                    continue
                compare(chevron.isForwardDirection, expected[i][1], names[i] + " direction")
                compare(chevron.isVerticalDirection, true)
                compare(chevron.isRounded, false)
                compare(chevron.colorFill, data.color)
                fuzzyCompare(chevron.y, expected[i][2], 1e-6)
                compare(chevron.length, 7)
                compare(chevron.thinkness, 2)
            }
        }

        function test_size_data() {
            return [
                { tag: "100 %", coeff: 1, level: Defines.PriorityHigh },
                { tag: "150 %", coeff: 1.5, level: Defines.PriorityLowest },
                { tag: "no level keeps one line", coeff: 1, level: Defines.PriorityMinValue }
            ]
        }

        function test_size(data) {
            Global.sizeCoeff = data.coeff
            mark.currentLevel = data.level
            const word = findChild(mark, "lblWord")
            const box = findChild(mark, "iconBox")
            verify(mark.height > 0)
            compare(mark.height, oneLine.height, "as high as one line of the word's font")
            compare(box.height, mark.height)
            compare(box.width, box.height)
            compare(word.x, box.width)
            compare(word.y, 0)
            compare(word.font.pixelSize, Math.round(14 * data.coeff))
            compare(mark.fullWidth, box.width + word.width)
            compare(mark.width, 0, "the mark sets no width of its own")
            const dash = findChild(mark, "dash")
            fuzzyCompare(dash.width, 10 * data.coeff, 1e-6)
            fuzzyCompare(dash.height, 2.5 * data.coeff, 1e-6)
        }
    }
}
