import QtQuick
import QtTest
import Corvane

// Run under more than one time zone (see tests/ui/CMakeLists.txt): a picked day must stay that day.
Item {
    id: scene

    width: 700
    height: 420

    Component {
        id: calendarComponent

        CustomCalendar {
            x: 440
            y: 10
        }
    }

    Rectangle {
        id: rowHost

        y: 150
        width: 420
        height: 270
        color: "white"

        FieldCalendar {
            id: field

            x: 15
            y: 60
            width: 390
        }
    }

    SignalSpy {
        id: clickSpy
        signalName: "click_event"
    }

    TestCase {
        name: "Calendar"
        when: windowShown

        property var calendar: null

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

        function cells(item, out) {
            if (item.objectName === "txt_d")
                out.push(item)
            for (let i = 0; i < item.children.length; ++i)
                cells(item.children[i], out)
            return out
        }

        function cell(cal, year, month, day) {
            const found = cells(cal, []).filter(
                c => c.cellYear === year && c.cellMonth === month && c.cellDay === day)
            return found.length === 1 ? found[0] : null
        }

        function highlighted(cal) {
            return cells(cal, []).filter(c => findChild(c, "highlight").visible)
                .map(c => c.cellDay + "/" + (c.cellMonth + 1) + "/" + c.cellYear)
        }

        function showMonth(cal, year, month) {
            cal.selected_date = new Date(year, month, 15)
            waitForItemPolished(cal)
        }

        function init() {
            calendar = createTemporaryObject(calendarComponent, scene)
            clickSpy.target = calendar
            clickSpy.clear()
        }

        function test_arrows_data() {
            return [
                { tag: "back from January", year: 2025, month: 0, back: 1, fwd: 0, toYear: 2024, toMonth: 11, name: "December" },
                { tag: "forward from December", year: 2025, month: 11, back: 0, fwd: 1, toYear: 2026, toMonth: 0, name: "January" },
                { tag: "forward within a year", year: 2025, month: 2, back: 0, fwd: 1, toYear: 2025, toMonth: 3, name: "April" },
                { tag: "fourteen back", year: 2025, month: 2, back: 14, fwd: 0, toYear: 2024, toMonth: 0, name: "January" }
            ]
        }

        function test_arrows(data) {
            showMonth(calendar, data.year, data.month)
            for (let i = 0; i < data.back; ++i)
                mouseClick(findChild(calendar, "lblBack"))
            for (let i = 0; i < data.fwd; ++i)
                mouseClick(findChild(calendar, "lblForward"))
            compare(calendar.year, data.toYear)
            compare(calendar.month, data.toMonth)
            compare(findChild(calendar, "lblMonth").text, data.name)
            compare(findChild(calendar, "lblYear").text, String(data.toYear))
        }

        function test_selectedDateAfterArrows() {
            showMonth(calendar, 2025, 2)
            mouseClick(findChild(calendar, "lblForward"))
            mouseClick(findChild(calendar, "lblForward"))
            calendar.selected_date = new Date(2031, 6, 4)
            compare(calendar.year, 2031)
            compare(calendar.month, 6)
            compare(findChild(calendar, "lblYear").text, "2031", "a plain number, no group separator")
        }

        function test_gridStartsOnSunday_data() {
            return [{ tag: "en_US", locale: "en_US" }, { tag: "en_EN", locale: "en_EN" }]
        }

        function test_gridStartsOnSunday(data) {
            calendar.locale = Qt.locale(data.locale)
            showMonth(calendar, 2025, 2)
            const all = cells(calendar, [])
            compare(all.length, 42)
            const first = all.reduce((a, b) => (a.y < b.y || (a.y === b.y && a.x < b.x)) ? a : b)
            compare([first.cellDay, first.cellMonth], [23, 1], "March 2025 opens with Sunday 23 February")
            compare(first.text, "23")
            compare(cell(calendar, 2025, 2, 5).text, "5", "no leading zero")
            compare(cell(calendar, 2025, 2, 5).opacity, 1)
            compare(first.opacity, 0.5)
        }

        // The picked date is the cell's own day in local time, whatever the zone.
        function test_pick_data() {
            return [
                { tag: "31 March", y: 2025, m: 2, d: 31 },
                { tag: "1 March", y: 2025, m: 2, d: 1 },
                { tag: "a next-month day", y: 2025, m: 3, d: 5 },
                { tag: "a previous-month day", y: 2025, m: 1, d: 23 }
            ]
        }

        function test_pick(data) {
            showMonth(calendar, 2025, 2)
            mouseClick(cell(calendar, data.y, data.m, data.d))
            compare(clickSpy.count, 1)
            const picked = calendar.date_string
            compare([picked.getFullYear(), picked.getMonth(), picked.getDate()], [data.y, data.m, data.d])
            compare([picked.getHours(), picked.getMinutes()], [0, 0])
            compare(calendar.selectedTime, new Date(data.y, data.m, data.d).getTime())
            compare(calendar.month, 2, "the grid keeps its month")
            compare(highlighted(calendar), [data.d + "/" + (data.m + 1) + "/" + data.y])
        }

        function test_highlightStaysOnPickedDay() {
            showMonth(calendar, 2025, 2)
            mouseClick(cell(calendar, 2025, 2, 31))
            mouseClick(findChild(calendar, "lblForward"))
            waitForItemPolished(calendar)
            compare(highlighted(calendar), ["31/3/2025"], "shown in April's first row, and nothing else")
            verify(cell(calendar, 2025, 2, 31).opacity < 1)
        }

        // Before any pick: today by day and month, in any year's grid.
        function test_todayMarkIgnoresYear() {
            const now = new Date()
            const today = now.getDate() + "/" + (now.getMonth() + 1)
            showMonth(calendar, now.getFullYear() + 1, now.getMonth())
            compare(highlighted(calendar).map(t => t.split("/").slice(0, 2).join("/")), [today])
            showMonth(calendar, now.getFullYear(), now.getMonth())
            verify(highlighted(calendar).indexOf(today + "/" + now.getFullYear()) >= 0)
        }

        // --- the due-date row

        function resetField() {
            field.currentDate = ""
            findChild(field, "popupCalendar").visible = false
        }

        function fieldCalendar() {
            return findChild(field, "calendar")
        }

        function openField() {
            mouseClick(findChild(field, "itemAction"))
            verify(findChild(field, "popupCalendar").visible)
            waitForItemPolished(fieldCalendar())
        }

        function test_formatDate_data() {
            return [
                { tag: "5 March", d: new Date(2025, 2, 5), text: "5/Mar/2025" },
                { tag: "12 December", d: new Date(2025, 11, 12), text: "12/Dec/2025" },
                { tag: "late evening", d: new Date(2025, 0, 31, 23, 59), text: "31/Jan/2025" }
            ]
        }

        function test_formatDate(data) {
            compare(field.formatDate(data.d), data.text)
        }

        function test_parseSlashDate_data() {
            return [
                { tag: "plain", text: "5/Mar/2025", ymd: [2025, 2, 5] },
                { tag: "leading zero", text: "05/Mar/2025", ymd: [2025, 2, 5] },
                { tag: "blanks around", text: " 5 / Mar / 2025", ymd: [2025, 2, 5] },
                { tag: "time after the year", text: "12/Dec/2025 10:30:00", ymd: [2025, 11, 12] },
                { tag: "day rolls over", text: "31/Feb/2025", ymd: [2025, 2, 3] },
                { tag: "day 0", text: "0/Mar/2025", ymd: [2025, 1, 28] },
                { tag: "two-digit year", text: "5/Mar/99", ymd: [1999, 2, 5] },
                { tag: "lower-case month", text: "5/mar/2025", ymd: null },
                { tag: "full month name", text: "5/March/2025", ymd: null },
                { tag: "two pieces", text: "5/Mar", ymd: null },
                { tag: "four pieces", text: "5/Mar/2025/1", ymd: null },
                { tag: "service form with dashes", text: "2025-03-05", ymd: null },
                { tag: "day not a number", text: "x/Mar/2025", ymd: "invalid" }
            ]
        }

        function test_parseSlashDate(data) {
            const d = field.parseSlashDate(data.text)
            if (data.ymd === null) {
                compare(d, null)
            } else if (data.ymd === "invalid") {
                verify(d !== null)
                verify(isNaN(d.getTime()))
            } else {
                compare([d.getFullYear(), d.getMonth(), d.getDate(), d.getHours()], data.ymd.concat([0]))
            }
        }

        function test_roundTrip() {
            for (const t of ["1/Jan/2024", "29/Feb/2024", "30/Jun/2025", "31/Dec/2030"])
                compare(field.formatDate(field.parseSlashDate(t)), t)
            const d = new Date(2026, 9, 17, 13, 45)
            compare(field.parseSlashDate(field.formatDate(d)).getTime(), new Date(2026, 9, 17).getTime())
        }

        function test_emptyRow() {
            resetField()
            const value = findChild(field, "lblValue")
            compare(value.text, "Select due date")
            compare(value.color, Global.colorGreyBorder)
            field.currentDate = "05/Mar/2025"
            compare(value.text, "05/Mar/2025", "a stored text is shown unchanged")
            compare(value.color, Global.colorGrey)
        }

        function test_pickWritesText_data() {
            return [
                { tag: "5 March 2025", start: "", month: [2025, 2], day: 5, text: "5/Mar/2025" },
                { tag: "12 December 2025", start: "1/Dec/2025", month: [2025, 11], day: 12, text: "12/Dec/2025" },
                { tag: "a neighbouring month's day", start: "05/Mar/2025", month: [2025, 3], day: 1, text: "1/Apr/2025" }
            ]
        }

        function test_pickWritesText(data) {
            resetField()
            field.currentDate = data.start
            if (data.start === "")
                field.current_date = new Date(2025, 2, 20)
            openField()
            const cal = fieldCalendar()
            if (data.start !== "")
                compare([cal.year, cal.month], [2025, data.month[1] === 3 ? 2 : data.month[1]], "opens at the row's month")
            if (data.start === "1/Dec/2025")
                compare([cal.year, cal.month], data.month)
            mouseClick(cell(cal, data.month[0], data.month[1], data.day))
            compare(field.currentDate, data.text)
            verify(!findChild(field, "popupCalendar").visible, "a pick closes the square")
        }

        // Equal dates notify nothing: reopening must still go back to the row's month.
        function test_reopenReturnsToRowMonth() {
            resetField()
            field.currentDate = "5/Mar/2025"
            openField()
            const cal = fieldCalendar()
            mouseClick(findChild(cal, "lblForward"))
            mouseClick(findChild(cal, "lblForward"))
            compare(cal.month, 4)
            openField()
            compare([cal.year, cal.month], [2025, 2], "a click on the icon while open")
            mouseClick(findChild(cal, "lblBack"))
            findChild(field, "popupCalendar").visible = false
            openField()
            compare([cal.year, cal.month], [2025, 2])
            findChild(field, "popupCalendar").visible = false

            field.currentDate = "20/Nov/2027"
            openField()
            compare([cal.year, cal.month], [2027, 10], "another task's date")
            findChild(field, "popupCalendar").visible = false

            field.currentDate = ""
            openField()
            compare([cal.year, cal.month], [2027, 10], "after a reset: the date last read")
            findChild(field, "popupCalendar").visible = false

            field.currentDate = "31/Foo/2025"
            openField()
            compare([cal.year, cal.month], [2027, 10], "a text that is no date changes nothing")
        }

        function test_onlyTheIconOpens() {
            resetField()
            mouseClick(findChild(field, "lblValue"))
            mouseClick(field, 200, 45)
            verify(!findChild(field, "popupCalendar").visible)
            openField()
            mouseClick(rowHost, 5, 5)
            verify(findChild(field, "popupCalendar").visible, "only a pick closes the square")
        }

        function test_hover_data() {
            return [
                { tag: "away", x: 200, y: 5, green: false },
                { tag: "value area", x: 100, y: 45, green: true },
                { tag: "icon", x: 375, y: 45, green: true },
                { tag: "caption", x: 20, y: 12, green: false }
            ]
        }

        function test_hover(data) {
            resetField()
            mouseMove(field, data.x, data.y)
            compare(findChild(field, "bottomBorder").color, data.green ? Global.colorGreen : Global.colorGreyBorder)
            compare(String(findChild(field, "imgCalendar").source),
                    data.green ? "qrc:/icons/window/calendar_green.svg" : "qrc:/icons/window/calendar.svg")
            compare(findChild(field, "imgCalendar").status, Image.Ready)
        }

        function test_squareGeometry() {
            resetField()
            openField()
            const square = findChild(field, "popupCalendar")
            compare(square.width, 273)
            compare(square.height, 273)
            fuzzyCompare(square.y, (62 - 273) / 2, 1)
            const cal = fieldCalendar()
            verify(cal.width <= square.width && cal.height <= square.height, "the calendar fits its square")
        }

        function test_picture() {
            resetField()
            field.currentDate = "5/Mar/2025"
            openField()
            mouseMove(field, 375, 45)
            waitForRendering(scene)
            grabImage(scene).save(screenshotDir + "/fieldcalendar.png")
        }
    }
}
