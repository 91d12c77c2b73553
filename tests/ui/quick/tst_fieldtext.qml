import QtQuick
import QtTest
import Corvane

Item {
    id: scene

    width: 420
    height: 100

    FieldText {
        id: field

        x: 10
        y: 10
        width: 390
        strName: "TASK NAME"
        strHintText: "Enter a task name"
    }

    TestCase {
        name: "FieldText"
        when: windowShown

        readonly property string longName: "A task name that is much longer than the input of the row can show at once"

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
            field.valueText = ""
            field.isWarnState = false
            field.colorName = Global.colorGrey
            field.strHintText = "Enter a task name"
            mouseMove(scene, 415, 5)
        }

        // Where the pointer is, whether the row warns: caption and bottom line.
        function test_look_data() {
            return [
                { tag: "normal", warn: false, at: "away", line: "colorGreyBorder", caption: "colorGrey" },
                { tag: "over the text", warn: false, at: "text", line: "colorGreen", caption: "colorGrey" },
                { tag: "over the caption", warn: false, at: "caption", line: "colorGreyBorder", caption: "colorGrey" },
                { tag: "over the empty slot", warn: false, at: "slot", line: "colorGreyBorder", caption: "colorGrey" },
                { tag: "warning", warn: true, at: "away", line: "colorRed", caption: "colorRed" },
                { tag: "warning over the text", warn: true, at: "text", line: "colorRed", caption: "colorRed" }
            ]
        }

        function test_look(data) {
            field.isWarnState = data.warn
            const points = {
                away: [415, 5],
                text: [field.x + 100, field.y + 45],
                caption: [field.x + 20, field.y + 15],
                slot: [field.x + 375, field.y + 45]
            }
            mouseMove(scene, points[data.at][0], points[data.at][1])
            compare(findChild(field, "bottomBorder").color, Global[data.line])
            compare(findChild(field, "lblName").color, Global[data.caption])
            compare(findChild(field, "bottomBorder").height, 2)
        }

        function test_colorName() {
            field.colorName = Global.colorGreen
            compare(findChild(field, "lblName").color, Global.colorGreen)
            field.isWarnState = true
            compare(findChild(field, "lblName").color, Global.colorRed)
        }

        function test_hint_data() {
            return [
                { tag: "empty", text: "", hint: true },
                { tag: "one blank", text: " ", hint: false },
                { tag: "a name", text: "Fix login", hint: false }
            ]
        }

        function test_hint(data) {
            field.valueText = data.text
            const hint = findChild(field, "lblHint")
            compare(hint.visible, data.hint)
            compare(hint.color, Global.colorGreyBorder)
        }

        function test_longHintElided() {
            field.strHintText = longName
            verify(findChild(field, "lblHint").truncated)
        }

        function test_typing() {
            const input = findChild(field, "tiValue")
            mouseClick(input, 20, input.height / 2)
            verify(input.activeFocus)
            for (const c of "Ab <b>x</b>")
                keyClick(c)
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Enter)
            compare(field.valueText, "Ab <b>x</b>", "plain text, and Return adds nothing")
            compare(findChild(field, "lblHint").visible, false)
        }

        // A written text shows its end until the window moves the cursor to the start.
        function test_longTextScrolls() {
            const input = findChild(field, "tiValue")
            field.valueText = longName
            compare(input.cursorPosition, longName.length)
            verify(input.positionToRectangle(0).x < 0, "the start is scrolled out")
            verify(input.cursorRectangle.x <= input.width)
            verify(input.contentWidth > input.width)
            field.moveCursorToTheLeft()
            compare(input.cursorPosition, 0)
            compare(input.positionToRectangle(0).x, 0)
            compare(field.valueText, longName, "never elided")
        }

        function test_geometry_data() {
            return [
                { tag: "100 %", coeff: 1 },
                { tag: "150 %", coeff: 1.5 }
            ]
        }

        function test_geometry(data) {
            Global.sizeCoeff = data.coeff
            fuzzyCompare(field.height, 62 * data.coeff, 0.001)
            const slot = findChild(field, "itemAction")
            fuzzyCompare(slot.height, 37.2 * data.coeff, 0.001)
            compare(slot.width, slot.height)
            const input = findChild(field, "tiValue")
            const p = input.mapToItem(field, 0, 0)
            fuzzyCompare(p.x, 10 * data.coeff, 0.001)
            fuzzyCompare(input.width, 390 - 10 * data.coeff - slot.width, 0.001)
            compare(findChild(field, "bottomBorder").height, 2)
        }

        function test_picture() {
            field.valueText = "Write the release notes"
            mouseMove(scene, field.x + 100, field.y + 45)
            waitForRendering(scene)
            grabImage(scene).save(screenshotDir + "/fieldtext.png")
            field.isWarnState = true
            field.valueText = ""
            waitForRendering(scene)
            grabImage(scene).save(screenshotDir + "/fieldtext_warning.png")
        }
    }
}
