import QtQuick
import Velmora.Theme
import Velmora.L10n
import Velmora.Router
import Velmora.Core
import Velmora.Search

// The typing page of the search tab (route "/active-search"; a recent search opens it with
// its query): a frosted back button and the field, which takes the focus at once, over the
// result area. It shows whatever the shared search holds when it opens; every typed change
// searches (the state machine trims and debounces), and an initial query is searched right
// after the first frame.
FocusScope {
    id: screen

    property RoutePage page
    required property SearchBloc bloc
    property string initialQuery: ""

    function leave() {
        field.dropFocus()
        Router.pop()
    }
    function open(record) {
        field.dropFocus()
        const path = SearchExplore.resultPath(record)
        if (path.length > 0)
            Router.push(path, SearchExplore.resultExtra(record))
    }

    objectName: "activeSearchScreen"
    focus: true

    Component.onCompleted: {
        field.text = initialQuery
        field.takeFocus()
        if (initialQuery.length > 0)
            firstFrame.enabled = true
    }

    Connections {
        id: firstFrame
        enabled: false
        target: screen.Window.window
        function onFrameSwapped() {
            firstFrame.enabled = false
            screen.bloc.queryChanged(screen.initialQuery)
        }
    }

    Rectangle {
        anchors.fill: parent
        color: AppTheme.background
    }

    Item {
        id: topRow
        x: 16
        y: 12
        width: parent.width - 32
        height: 52

        GlassCircle {
            id: back
            objectName: "activeSearchBack"
            anchors.verticalCenter: parent.verticalCenter
            diameter: 44
            accessibleName: L10n.backLabel
            backdrop: body
            onTapped: screen.leave()
        }

        SearchField {
            id: field
            anchors.left: back.right
            anchors.leftMargin: 12
            anchors.right: parent.right
            height: parent.height
            focus: true
            onEdited: text => screen.bloc.queryChanged(text)
            onCleared: {
                screen.bloc.queryChanged("")
                field.takeFocus()
            }
            onSubmitted: {
                Haptics.selectionClick()
                field.dropFocus()
            }
        }
    }

    ActiveSearchBody {
        id: body
        anchors.top: topRow.bottom
        anchors.topMargin: 12
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        bloc: screen.bloc
        onOpened: record => screen.open(record)
        onDragged: field.dropFocus()
    }
}
