import QtQuick
import QtTest
import Corvane

Item {
    id: scene

    width: 500
    height: 400

    Rectangle {
        id: host

        width: 400
        height: 300
        color: Global.colorWhite

        PopupNoOrganization {
            id: popupNoOrganization
        }
    }

    TestCase {
        name: "PopupNoOrganization"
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
            popupNoOrganization.close()
            tryCompare(popupNoOrganization, "visible", false)
            Global.sizeCoeff = 1
            host.width = 400
            host.height = 300
        }

        // Only the 2-px offset, the cover's 1-px offset and the borders ignore the zoom.
        function test_placeAndSize_data() {
            return [
                { tag: "100 %", coeff: 1, w: 186, h: 74, x: 212, y: 196, axis: 15 },
                { tag: "150 %", coeff: 1.5, w: 279, h: 111, x: 119, y: 144, axis: 22.5 },
                { tag: "55 %", coeff: 0.55, w: 102.3, h: 40.7, x: 295.7, y: 242.8, axis: 8.25 }
            ]
        }

        function test_placeAndSize(data) {
            Global.sizeCoeff = data.coeff
            popupNoOrganization.showEx()
            tryCompare(popupNoOrganization, "opened", true)
            fuzzyCompare(popupNoOrganization.width, data.w, 0.001)
            fuzzyCompare(popupNoOrganization.height, data.h, 0.001)
            fuzzyCompare(popupNoOrganization.x, data.x, 0.001)
            fuzzyCompare(popupNoOrganization.y, data.y, 0.001)
            const bg = popupNoOrganization.background
            const pointer = findChild(bg, "rectPointer")
            fuzzyCompare(bg.width - (pointer.x + pointer.width / 2), data.axis, 0.001,
                         "the pointer's axis from the right edge")
            const box = findChild(bg, "rectMainCenter")
            fuzzyCompare(bg.height - box.height, 2 * data.coeff, 0.001)
            const cover = findChild(bg, "rectPointerCover")
            fuzzyCompare(box.height - (cover.y + cover.height), 1, 0.001)
            compare(findChild(bg, "lblMessage").text,
                    "No Organization found.\nGo to Settings\nand select your organization")
            compare(findChild(bg, "imgPreferences").status, Image.Ready)
        }

        function test_placedOnlyByShowEx() {
            popupNoOrganization.showEx()
            tryCompare(popupNoOrganization, "opened", true)
            host.width = 300
            host.height = 200
            compare(popupNoOrganization.x, 212, "a resize does not move the open bubble")
            Global.sizeCoeff = 1.5
            compare(popupNoOrganization.width, 279, "a zoom resizes it at once")
            compare(popupNoOrganization.x, 212, "but leaves its corner")
            popupNoOrganization.showEx()
            compare(popupNoOrganization.x, 300 - 279 - 2)
            compare(popupNoOrganization.y, 200 - 111 - 45)
            verify(popupNoOrganization.opened, "showEx while open keeps it open")
        }

        function test_closesOnPressOutside() {
            popupNoOrganization.showEx()
            tryCompare(popupNoOrganization, "opened", true)
            mouseClick(host, 10, 10)
            tryCompare(popupNoOrganization, "opened", false)
        }

        function test_picture() {
            Global.sizeCoeff = 1.5
            popupNoOrganization.showEx()
            tryCompare(popupNoOrganization, "opened", true)
            waitForRendering(scene)
            grabImage(scene).save(screenshotDir + "/popupnoorganization.png")
        }
    }
}
