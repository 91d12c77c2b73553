import QtQuick
import QtTest
import Corvane

Item {
    id: scene

    width: 200
    height: 200

    Rectangle {
        id: canvas
        width: 60
        height: 60
        color: "black"

        ComponentArrow {
            id: arrow
            x: 30
            y: 30
            width: 0
            height: 0
        }
    }

    TestCase {
        name: "Arrow"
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
            arrow.thinkness = 0
            arrow.length = 0
            arrow.isCheckMode = false
            arrow.isVerticalDirection = true
            arrow.isForwardDirection = true
            arrow.isRounded = true
            arrow.colorFill = Global.colorWhite
            arrow.width = 0
            arrow.height = 0
        }

        // The four corners of a bar in the arrow's coordinates, relative to the arrow's centre,
        // split into the distance along the pointing direction and across it.
        function cornersOf(bar, dir) {
            const result = []
            for (const c of [[0, 0], [bar.width, 0], [0, bar.height], [bar.width, bar.height]]) {
                const p = bar.mapToItem(arrow, c[0], c[1])
                const dx = p.x - arrow.width / 2
                const dy = p.y - arrow.height / 2
                result.push({ along: dx * dir[0] + dy * dir[1], across: dx * dir[1] - dy * dir[0] })
            }
            return result
        }

        function tipOf(corners) {
            let tip = corners[0]
            for (const c of corners)
                if (c.along > tip.along)
                    tip = c
            return tip
        }

        function test_geometry_data() {
            return [
                { tag: "down", vertical: true, forward: true, dir: [0, 1], len: 7, thick: 2, size: 0 },
                { tag: "up", vertical: true, forward: false, dir: [0, -1], len: 7, thick: 2, size: 0 },
                { tag: "right", vertical: false, forward: true, dir: [1, 0], len: 10, thick: 3, size: 16 },
                { tag: "left", vertical: false, forward: false, dir: [-1, 0], len: 10, thick: 3, size: 16 },
                { tag: "down, wide item", vertical: true, forward: true, dir: [0, 1], len: 12, thick: 1.5, size: 40 }
            ]
        }

        // Square ends, equal bars: the two inner corners meet on the centre line at
        // (length + thinkness) / sqrt(8); the figure is length * sqrt(2) across and centred.
        function test_geometry(data) {
            arrow.isRounded = false
            arrow.isVerticalDirection = data.vertical
            arrow.isForwardDirection = data.forward
            arrow.length = data.len
            arrow.thinkness = data.thick
            arrow.width = data.size
            arrow.height = data.size
            const bar1 = findChild(arrow, "bar1")
            const bar2 = findChild(arrow, "bar2")
            compare(bar1.radius, 0)
            compare(bar1.antialiasing, true)
            const c1 = cornersOf(bar1, data.dir)
            const c2 = cornersOf(bar2, data.dir)
            const point = (data.len + data.thick) / Math.sqrt(8)
            fuzzyCompare(tipOf(c1).along, point, 1e-6)
            fuzzyCompare(tipOf(c2).along, point, 1e-6)
            fuzzyCompare(tipOf(c1).across, 0, 1e-6)
            fuzzyCompare(tipOf(c2).across, 0, 1e-6)
            const all = c1.concat(c2)
            const acrossMin = Math.min(...all.map(c => c.across))
            const acrossMax = Math.max(...all.map(c => c.across))
            const alongMin = Math.min(...all.map(c => c.along))
            fuzzyCompare(acrossMax - acrossMin, data.len * Math.SQRT2, 1e-6)
            fuzzyCompare(acrossMax + acrossMin, 0, 1e-6)
            fuzzyCompare(alongMin, -point, 1e-6)
        }

        function test_checkMode_data() {
            return [
                { tag: "tick", forward: true, dir: [0, 1] },
                { tag: "upside down", forward: false, dir: [0, -1] }
            ]
        }

        // The short arm is on the left and still reaches the centre line, short of the point.
        function test_checkMode(data) {
            arrow.isRounded = false
            arrow.isCheckMode = true
            arrow.isForwardDirection = data.forward
            arrow.length = 10
            arrow.thinkness = 2
            const bar1 = findChild(arrow, "bar1")
            const bar2 = findChild(arrow, "bar2")
            fuzzyCompare(bar2.width, 7, 1e-6)
            const tip1 = tipOf(cornersOf(bar1, data.dir))
            const tip2 = tipOf(cornersOf(bar2, data.dir))
            fuzzyCompare(tip1.along, 12 / Math.sqrt(8), 1e-6)
            fuzzyCompare(tip2.along, 9 / Math.sqrt(8), 1e-6)
            fuzzyCompare(tip2.across, 0, 1e-6)
            const centre2 = bar2.mapToItem(arrow, bar2.width / 2, bar2.height / 2)
            const centre1 = bar1.mapToItem(arrow, bar1.width / 2, bar1.height / 2)
            verify(centre2.x < arrow.width / 2, "short arm on the left")
            verify(centre1.x > arrow.width / 2)
        }

        function test_roundedEnds() {
            arrow.length = 8
            arrow.thinkness = 3
            compare(findChild(arrow, "bar1").radius, 1.5)
            compare(findChild(arrow, "bar2").radius, 1.5)
            arrow.isRounded = false
            compare(findChild(arrow, "bar1").radius, 0)
        }

        function countLit(image) {
            let lit = 0
            for (let x = 0; x < canvas.width; ++x)
                for (let y = 0; y < canvas.height; ++y)
                    if (image.red(x, y) > 64)
                        ++lit
            return lit
        }

        function test_drawsNothingWithoutSize_data() {
            return [
                { tag: "defaults", len: 0, thick: 0, visible: false },
                { tag: "no length", len: 0, thick: 3, visible: false },
                { tag: "no thickness", len: 10, thick: 0, visible: false },
                { tag: "item of size 0 still draws", len: 10, thick: 3, visible: true }
            ]
        }

        function test_drawsNothingWithoutSize(data) {
            arrow.length = data.len
            arrow.thinkness = data.thick
            waitForRendering(canvas)
            const image = grabImage(canvas)
            compare(countLit(image) > 0, data.visible)
            if (data.visible) {
                // Centred on the item's position: lit below the point's centre, not far away.
                verify(image.red(30, 31) > 64)
                compare(image.red(5, 5), 0)
            }
        }
    }
}
