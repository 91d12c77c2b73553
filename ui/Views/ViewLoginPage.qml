import QtQuick

// Placeholder: the sign-in form is not drawn yet; it holds no fields to send.
Item {
    id: root

    property bool blocked: false
    property bool isStaged: false

    function clear() {
    }

    function userLogin(repeat) {
    }
}
