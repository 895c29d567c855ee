import QtQuick
import Velmora.Theme
import Velmora.Core
import Velmora.L10n
import Velmora.Home

// The face of a continue-watching card, on every layout and as the lifted copy under the card's
// menu: the title's backdrop (else its poster, else a film glyph), a gradient into the page
// colour, a round play badge, the title with its caption ("S2 E5 · 25 min left", "Movie") and
// a thin progress bar. `item` is the title's record in its JSON form.
Item {
    id: face

    property var item: ({})
    property real radius: 16
    property int titlePixelSize: 14
    property int captionPixelSize: 12
    property real badgeSize: 44
    property real barHeight: 3.5
    // TV: decoded at most this wide (0: the card's width) and shown without fading in.
    property int imageDecodeWidth: 0
    property bool imageFades: true

    readonly property var _picture: HomeViews.picture(item)
    readonly property string _title: MediaTiles.title(item)
    readonly property real _progress: Math.max(0, Math.min(1, Number(item.progress) || 0))

    objectName: "continueWatchingFace"
    implicitWidth: 230
    implicitHeight: 165

    CachedImage {
        objectName: "cardImage"
        anchors.fill: parent
        radius: face.radius
        source: face._picture.path
        tmdbSize: face._picture.size
        decodeWidth: face.imageDecodeWidth
        fade: face.imageFades
    }

    Rectangle {
        anchors.fill: parent
        radius: face.radius
        gradient: Gradient {
            GradientStop { position: 0.3; color: "transparent" }
            GradientStop { position: 1.0; color: AppTheme.background }
        }
    }

    Rectangle {
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -12
        width: face.badgeSize
        height: width
        radius: width / 2
        color: AppTheme.alpha("black", 0.45)
        border.width: 1
        border.color: AppTheme.alpha("white", 0.35)

        SymbolIcon {
            anchors.centerIn: parent
            width: face.badgeSize * 0.55
            height: width
            name: "play_arrow"
            fill: 1
            color: "white"
        }
    }

    // The title and, at its right, the caption; the caption goes under the title when the
    // two do not fit on one line (long remaining-time labels in some languages).
    Item {
        id: footer
        readonly property bool stacked: titleText.implicitWidth + captionText.implicitWidth + 8 > width
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: bar.top
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.bottomMargin: 8
        height: stacked ? titleText.implicitHeight + captionText.implicitHeight
                        : Math.max(titleText.implicitHeight, captionText.implicitHeight)

        Text {
            id: titleText
            objectName: "cardTitle"
            anchors.left: parent.left
            anchors.top: parent.top
            width: footer.stacked ? parent.width : Math.min(implicitWidth, parent.width - captionText.width - 8)
            text: face._title.length > 0 ? face._title : L10n.untitled
            color: AppTheme.textPrimary
            font.pixelSize: face.titlePixelSize
            font.weight: Font.DemiBold
            elide: Text.ElideRight
            maximumLineCount: 1
        }

        Text {
            id: captionText
            objectName: "cardCaption"
            // x rather than switching anchors: a switch can leave both anchors set for a moment.
            x: footer.stacked ? 0 : footer.width - width
            anchors.bottom: parent.bottom
            width: Math.min(implicitWidth, parent.width)
            text: HomeViews.caption(face.item, L10n.language)
            color: AppTheme.textSecondary
            font.pixelSize: face.captionPixelSize
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }

    // Along the bottom edge, inside the rounded corners.
    Item {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: face.radius / 2
        anchors.rightMargin: face.radius / 2
        anchors.bottomMargin: 6
        height: face.barHeight

        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: AppTheme.alpha("white", 0.2)
        }

        Rectangle {
            objectName: "cardProgress"
            readonly property real value: face._progress
            width: parent.width * value
            height: parent.height
            radius: height / 2
            color: AppTheme.primary
        }
    }
}
