import QtQuick
import Velmora.Theme
import Velmora.CouchMode
import Velmora.L10n
import Velmora.Core

// One titled horizontal row of cards. On the desktop round arrows page it by 500 pixels
// (never past either end): the left one shows once the row is more than 20 pixels from its
// start, the right one while it is more than 20 pixels from its end (before the first scroll:
// left hidden, right shown). On TV the row is a focus region: Left and Right stop at its ends,
// Up and Down leave it, and coming back restores the card that had focus.
//
//   MediaRow {
//       title: L10n.similarTitles
//       model: bloc.similar
//       delegate: MediaPosterTile { required property var record; width: 160; item: record }
//   }
RemoteFocusRegion {
    id: row

    property string title: ""
    property alias model: list.model
    property alias delegate: list.delegate
    property real listHeight: 340
    property real spacing: 16
    // Empty space before the first card and after the last.
    property real edgeInset: 48
    // Distance of the arrows from the top of the list; negative: centred on it.
    property real arrowTop: -1
    property bool arrows: !tv
    property bool showSeeAll: false
    // How far beside the window the row keeps its tiles built, in pixels.
    property int buffer: 480
    property int titlePixelSize: 22
    readonly property bool tv: CouchMode.isTv()
    readonly property ListView list: list
    readonly property bool showLeftArrow: _left
    readonly property bool showRightArrow: _right

    signal seeAllRequested()

    property bool _left: false
    property bool _right: true
    property real _seenOffset: 0
    property bool _scrolled: false
    // Scroll offset from the start of the row, and its largest value.
    readonly property real _offset: list.contentX - list.originX + list.leftMargin
    readonly property real _maxOffset: Math.max(0, list.contentWidth + list.leftMargin + list.rightMargin - list.width)

    function page(forward) {
        pager.stop()
        pager.to = list.originX - list.leftMargin + RowPaging.pageTarget(_offset, _maxOffset, forward)
        pager.start()
    }
    function _updateArrows() {
        // Read here rather than through the bindings above, which may not have caught up yet.
        const offset = list.contentX - list.originX + list.leftMargin
        const maxOffset = Math.max(0, list.contentWidth + list.leftMargin + list.rightMargin - list.width)
        _left = RowPaging.showLeftArrow(offset)
        _right = RowPaging.showRightArrow(offset, maxOffset)
    }

    objectName: "mediaRow"
    regionId: "tv_row_" + title
    horizontalEdge: RemoteFocusRegion.Stop
    verticalEdge: RemoteFocusRegion.Leave
    // Left and Right walk the cards only: See All above the last card is reached with Up.
    inLine: true
    // One Tab stop on the desktop; the arrows walk its cards.
    tabStop: true
    enterRule: RemoteFocusRegion.Restore
    flickable: list
    implicitWidth: 640
    implicitHeight: header.height + 16 + listHeight

    Item {
        id: header
        x: row.edgeInset
        width: row.width - 2 * row.edgeInset
        height: Math.max(titleText.implicitHeight, seeAll.visible ? seeAll.height : 0)
        visible: row.title.length > 0 || row.showSeeAll

        Text {
            id: titleText
            anchors.left: parent.left
            anchors.right: seeAll.visible ? seeAll.left : parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: row.title
            color: AppTheme.textPrimary
            font.pixelSize: row.titlePixelSize
            font.weight: Font.Bold
            elide: Text.ElideRight
        }

        ActionButton {
            id: seeAll
            objectName: "seeAllButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: row.showSeeAll
            kind: ActionButton.Plain
            text: L10n.seeAll
            onClicked: row.seeAllRequested()
        }
    }

    ListView {
        id: list
        objectName: "mediaRowList"
        y: header.visible ? header.height + 16 : 0
        width: row.width
        height: row.listHeight
        orientation: ListView.Horizontal
        spacing: row.spacing
        leftMargin: row.edgeInset
        rightMargin: row.edgeInset
        clip: false
        boundsBehavior: Flickable.DragAndOvershootBounds
        // The remote's keys go to the focus root, never to the list's own current item.
        keyNavigationEnabled: false
        // No current card: a list gives the focus to its current item whenever a change of the
        // model moves it (a title played moves to the front), away from the card that has it.
        currentIndex: -1
        interactive: !row.tv
        cacheBuffer: row.buffer

        // Only a change of the offset is a scroll: the list also moves its content while it
        // lays itself out (at the start, before it knows its length), which would otherwise
        // hide the right arrow of a row that does overflow.
        onContentXChanged: {
            const offset = contentX - originX + leftMargin
            if (Math.abs(offset - row._seenOffset) < 0.5)
                return
            row._seenOffset = offset
            row._scrolled = true
            row._updateArrows()
        }
        // Once scrolled, the arrows also follow a change of the row's length (new titles).
        onContentWidthChanged: {
            if (row._scrolled)
                row._updateArrows()
        }

        NumberAnimation {
            id: pager
            target: list
            property: "contentX"
            duration: Motion.duration(400)
            easing.type: Easing.InOutCubic
        }
    }

    CarouselArrowButton {
        objectName: "rowArrowLeft"
        visible: row.arrows && row._left
        forward: false
        accessibleName: row.title
        x: 12
        y: list.y + (row.arrowTop >= 0 ? row.arrowTop : (list.height - height) / 2)
        onClicked: row.page(false)
    }

    CarouselArrowButton {
        objectName: "rowArrowRight"
        visible: row.arrows && row._right
        forward: true
        accessibleName: row.title
        x: row.width - width - 12
        y: list.y + (row.arrowTop >= 0 ? row.arrowTop : (list.height - height) / 2)
        onClicked: row.page(true)
    }
}
