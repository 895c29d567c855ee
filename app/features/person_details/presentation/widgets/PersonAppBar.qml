import QtQuick
import Velmora.Theme
import Velmora.L10n
import Velmora.Core
import Velmora.Router

// The pinned bar over the person page: the round back button and the name on one line. Back
// pops the page, or goes home when the page was opened first.
Rectangle {
    id: bar

    property string title: ""
    property real leadingInset: 12

    objectName: "personAppBar"
    height: 56
    color: AppTheme.background

    GlassCircle {
        id: back
        objectName: "personBackButton"
        x: bar.leadingInset
        anchors.verticalCenter: parent.verticalCenter
        icon: "arrow_back"
        accessibleName: L10n.backLabel
        onTapped: {
            if (Router.canPop())
                Router.pop()
            else
                Router.go("/")
        }
    }

    Text {
        objectName: "personAppBarTitle"
        anchors.left: back.right
        anchors.leftMargin: 16
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        text: bar.title
        color: AppTheme.textPrimary
        font.pixelSize: 19
        font.weight: Font.Bold
        elide: Text.ElideRight
        maximumLineCount: 1
    }
}
