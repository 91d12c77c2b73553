import QtQuick
import QtTest
import Corvane

Item {
    id: scene

    property int made: 0

    width: 400
    height: 400

    Component {
        id: screenComponent

        Rectangle {
            width: 120
            height: 80
            Component.onCompleted: scene.made += 1
        }
    }

    Component {
        id: slotComponent

        ComponentScreenSlot {
            screen: screenComponent
        }
    }

    TestCase {
        name: "ScreenSlot"

        function init() {
            scene.made = 0
        }

        function test_madeOnceWhenFirstWanted() {
            const slot = createTemporaryObject(slotComponent, scene)
            compare(slot.item, null)
            compare(slot.width, 0)
            compare(scene.made, 0)

            slot.wanted = true
            verify(slot.item !== null)
            compare(scene.made, 1)
            compare(slot.item.parent, slot)
            compare(slot.width, 120)
            compare(slot.height, 80)

            // Kept, with what it holds, when it is no longer wanted and wanted again.
            const first = slot.item
            slot.wanted = false
            slot.wanted = true
            compare(slot.item, first)
            compare(scene.made, 1)
        }

        function test_wantedFromTheStart() {
            const slot = createTemporaryObject(slotComponent, scene, {"wanted": true})
            verify(slot.item !== null)
            compare(scene.made, 1)
        }
    }
}
