import QtQuick
import QtTest
import "../../../ui"
import "../../../ui/Fields"

Item {
    id: scene

    width: 420
    height: 150

    Global {
        id: global
    }

    FieldDescription {
        id: field

        x: 10
        y: 10
        width: 390
        strName: "DESCRIPTION"
        strHintText: "Add a description"
    }

    TestCase {
        name: "FieldDescription"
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

        function area() {
            return findChild(field, "taValue")
        }

        function init() {
            global.sizeCoeff = 1
            field.valueText = ""
        }

        function test_emptyArea() {
            compare(field.txtComment, "")
            verify(findChild(field, "lblHint").visible)
            verify(field.valueText.length > 0, "the rich text of an empty area is still a document")
            verify(field.valueText.indexOf("<html") >= 0)
        }

        function test_plainTextFollowsEdits_data() {
            return [
                { tag: "one blank", keys: " ", plain: " " },
                { tag: "an empty line", keys: "\n", plain: "\n" },
                { tag: "two lines", keys: "one\ntwo", plain: "one\ntwo" },
                { tag: "a word", keys: "Call", plain: "Call" },
                { tag: "markup typed stays text", keys: "<b>", plain: "<b>" }
            ]
        }

        function test_plainTextFollowsEdits(data) {
            mouseClick(area(), 20, 10)
            verify(area().activeFocus)
            for (const c of data.keys)
                keyClick(c === "\n" ? Qt.Key_Return : c)
            compare(field.txtComment, data.plain)
            verify(!findChild(field, "lblHint").visible, "any character ends the hint")
        }

        function test_lineBreakInAParagraph() {
            mouseClick(area(), 20, 10)
            keyClick("a")
            keyClick(Qt.Key_Return, Qt.ShiftModifier)
            keyClick("b")
            compare(field.txtComment, "a\nb")
        }

        function test_sameLengthEdit() {
            field.valueText = "a"
            compare(field.txtComment, "a")
            field.valueText = "b"
            compare(field.txtComment, "b")
        }

        function test_richTextIn() {
            field.valueText = "<p>Hello <a href=\"https://example.invalid/\">link</a></p><ul><li>one</li></ul>"
            compare(field.txtComment, "Hello link\none")
            verify(field.valueText.indexOf("href=\"https://example.invalid/\"") >= 0)
            verify(!findChild(field, "lblHint").visible)
        }

        function test_longWordWraps() {
            field.valueText = "x".repeat(200)
            verify(area().lineCount > 1, "a word longer than the line breaks")
            verify(area().contentWidth <= area().width + 0.5)
        }

        function test_tallTextScrollsInside() {
            mouseClick(area(), 20, 10)
            for (let i = 0; i < 8; ++i) {
                keyClick("l")
                keyClick(Qt.Key_Return)
            }
            compare(field.height, 112)
            const view = findChild(field, "scrollView")
            fuzzyCompare(view.height, 67, 0.001)
            verify(area().contentHeight > view.height)
            tryVerify(() => view.contentItem.contentY > 0, 1000, "the cursor is kept in view")
        }

        function test_liesBeneathEarlierRows() {
            compare(field.z, -1)
        }

        function test_picture() {
            field.valueText = "<p>Steps: <b>open</b> the form, <i>fill</i> it, send it.</p>"
            waitForRendering(scene)
            grabImage(scene).save(screenshotDir + "/fielddescription.png")
            field.valueText = ""
            waitForRendering(scene)
            grabImage(scene).save(screenshotDir + "/fielddescription_empty.png")
        }
    }
}
