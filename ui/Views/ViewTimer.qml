import QtQuick

// Placeholder: the clock is not drawn yet; only its background follows the state.
Rectangle {
    id: root

    property bool isIdle: false
    property bool isStaged: false
    property bool isWideFormat: false
    property string strIdleTime: ""

    signal updateIconClicked()

    function showIdleIcon() {
    }
}
