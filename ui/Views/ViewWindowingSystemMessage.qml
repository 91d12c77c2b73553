import QtQuick

// Placeholder: the windowing-system message is not drawn yet.
Item {
    id: root
}
