import QtQuick
import QtTest
import Corvane

Item {
    id: scene

    width: 420
    height: 420

    FieldSelectItems {
        id: field

        x: 15
        y: 10
        width: 390
        strName: "USERS"
        strHintText: "Select users"
        model: Models.contactModel
    }

    TestCase {
        name: "FieldSelectItems"
        when: windowShown

        function findChild(item, name) {
            if (!item)
                return null
            if (item.objectName === name)
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = findChild(item.children[i], name)
                if (found)
                    return found
            }
            return null
        }

        function findAll(item, name, out) {
            if (item.objectName === name)
                out.push(item)
            for (let i = 0; i < item.children.length; ++i)
                findAll(item.children[i], name, out)
            return out
        }

        function popup() {
            return findChild(field, "itemValue").resources[0]
        }

        function popupRow(index) {
            const lv = findChild(popup().contentItem, "lvMain")
            lv.forceLayout()
            tryVerify(() => lv.itemAtIndex(index) !== null, 1000)
            return lv.itemAtIndex(index)
        }

        function chips() {
            const lv = findChild(field, "lvSelected")
            lv.forceLayout()
            return findAll(lv.contentItem, "itemSelected", []).filter(c => c.visible)
                .sort((a, b) => a.x - b.x).map(c => findChild(c, "lblSelected").text)
        }

        function pick(index) {
            mouseClick(findChild(field, "itemAction"))
            tryCompare(popup(), "opened", true)
            mouseClick(popupRow(index))
            tryCompare(popup(), "opened", false)
        }

        function initTestCase() {
            Models.onUpdateContactModel([
                { id: 7, firstname: "Ann", lastname: "Lee" },
                { id: 3, firstname: "Bo", middlename: "J", lastname: "Ek" },
                { id: 12, firstname: "Cy" },
                { id: 5, firstname: "Di <i>x</i>" }
            ])
        }

        function init() {
            Global.sizeCoeff = 1
            popup().close()
            tryCompare(popup(), "visible", false)
            field.selectedListId = ""
        }

        // Order of choice in the text, model order in the strip.
        function test_chooseInOrder() {
            verify(findChild(field, "itemHint").visible)
            pick(0)
            compare(field.selectedListId, "7")
            verify(!findChild(field, "itemHint").visible)
            pick(1)
            pick(2)
            compare(field.selectedListId, "7|3|12")
            pick(1)
            compare(field.selectedListId, "7|3|12", "an id already chosen is not added again")
            field.selectedListId = "12|3"
            compare(chips(), ["Bo J Ek", "Cy"])
        }

        function test_remove_data() {
            return [
                { tag: "middle", start: "7|3|12", chip: "Bo J Ek", after: "7|12" },
                { tag: "first", start: "7|3|12", chip: "Ann Lee", after: "3|12" },
                { tag: "last one left", start: "12", chip: "Cy", after: "" },
                { tag: "unknown id stays", start: "99|7", chip: "Ann Lee", after: "99" }
            ]
        }

        function test_remove(data) {
            field.selectedListId = data.start
            const lv = findChild(field, "lvSelected")
            lv.forceLayout()
            const chip = findAll(lv.contentItem, "itemSelected", [])
                .filter(c => c.visible && findChild(c, "lblSelected").text === data.chip)[0]
            mouseClick(chip)
            compare(field.selectedListId, data.after)
            compare(findChild(field, "itemHint").visible, data.after === "")
        }

        function test_unknownIdShowsNoChip() {
            field.selectedListId = "99"
            compare(chips(), [])
            verify(findChild(field, "lvSelected").visible, "the strip stands, empty")
        }

        function test_chipsArePlainText() {
            field.selectedListId = "5"
            compare(chips(), ["Di <i>x</i>"])
        }

        function test_popupListsEveryRecord() {
            field.selectedListId = "7|3"
            mouseClick(findChild(field, "itemAction"))
            tryCompare(popup(), "opened", true)
            compare(findChild(popup().contentItem, "lvMain").count, 4)
            verify(field.enabled, "the row stays enabled")
            mouseClick(field, 100, 45)
            tryCompare(popup(), "opened", false)
        }

        function test_onlyTheIconOpens() {
            mouseClick(field, 100, 45)
            verify(!popup().opened)
        }

        function test_picture() {
            field.selectedListId = "7|12"
            waitForRendering(scene)
            grabImage(scene).save(screenshotDir + "/fieldselectitems.png")
        }
    }
}
