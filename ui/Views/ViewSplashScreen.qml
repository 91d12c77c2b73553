import QtQuick

// Placeholder: the splash screen is not drawn yet.
Item {
    id: root
}
