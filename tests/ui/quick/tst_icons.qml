import QtQuick
import QtTest

Item {
    id: scene

    width: 400
    height: 100

    // Every icon that the main window, its menus and the shared components name.
    readonly property var svgIcons: [
        "other/app_icon_green.svg", "other/preferences.svg", "other/preferences_hover.svg",
        "project/start_task.svg", "project/pause_task.svg", "window/arrow_white.svg",
        "timer/hide_internet_problem.svg", "timer/idle_icon_red.svg", "timer/preferences_red.svg",
        "timer/dashboard.svg", "timer/dashboard_hovered.svg",
        "timer/about_time_track.svg", "timer/about_time_track_hovered.svg",
        "timer/quit_time_track.svg", "timer/quit_time_track_hovered.svg",
        "timer/show_timer.svg", "timer/show_timer_hovered.svg",
        "timer/add_new_task.svg", "timer/add_new_task_hovered.svg",
        "timer/help_center.svg", "timer/help_center_hovered.svg",
        "timer/preferences.svg", "timer/preferences_hovered.svg",
        "timer/sign_out.svg", "timer/sign_out_hovered.svg"
    ]

    Image {
        id: probe
        asynchronous: false
    }

    Rectangle {
        id: tile
        width: 16
        height: 16

        Image {
            id: picture
        }
    }

    TestCase {
        name: "Icons"
        when: windowShown

        function test_svgLoads() {
            for (const name of scene.svgIcons) {
                probe.source = ""
                probe.sourceSize = Qt.size(24, 24)
                probe.source = "qrc:/icons/" + name
                tryCompare(probe, "status", Image.Ready, 2000, name)
                verify(probe.implicitWidth > 0 && probe.implicitHeight > 0, name)
            }
        }

        function lit(image, test) {
            for (let x = 0; x < 16; ++x)
                for (let y = 0; y < 16; ++y)
                    if (test(image.pixel(x, y)))
                        return true
            return false
        }

        // The rendered pictures: 16 by 16, white glyphs for the current or hovered mode, dark
        // grey ones for the others, a green tick.
        function test_renderedPng_data() {
            const data = []
            for (const base of ["icon_green_timer", "icon_timer_task_list", "icon_full_app"]) {
                data.push({ tag: base, name: base, background: "black", white: true })
                data.push({ tag: base + "_off", name: base + "_off", background: "white", white: false })
            }
            data.push({ tag: "tick", name: "tick", background: "white", white: false, green: true })
            return data
        }

        function test_renderedPng(data) {
            picture.source = ""
            picture.source = "qrc:/icons/timer/" + data.name + ".png"
            tryCompare(picture, "status", Image.Ready)
            compare(picture.implicitWidth, 16)
            compare(picture.implicitHeight, 16)
            tile.color = data.background
            waitForRendering(tile)
            const image = grabImage(tile)
            if (data.green) {
                verify(lit(image, c => c.g > 0.6 && c.r < 0.3), "green")
                return
            }
            if (data.white)
                verify(lit(image, c => c.r > 0.9 && c.g > 0.9 && c.b > 0.9), "white")
            else
                verify(lit(image, c => c.r < 0.45 && c.g < 0.45 && c.b < 0.5), "dark grey")
        }
    }
}
