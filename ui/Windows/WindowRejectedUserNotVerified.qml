import QtQuick
import Corvane

// The service refuses to track because the account is not verified yet: the account-disabled
// notice with its own title and message.
WindowRejectedUserDisabled {
    headerText: qsTr("Account not verified")
    messageText: qsTr("Your account on CORVANE\nis not verified yet.\nPlease verify in order\nto track time!")
}
