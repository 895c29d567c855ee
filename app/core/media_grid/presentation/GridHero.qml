import QtQuick
import Velmora.Theme
import Velmora.L10n
import Velmora.Core

// The collapsing header's background of a grid page: the featured title's backdrop (else its
// poster) under a scrim into the page colour, with a pill of the page's title in capitals,
// the featured title's title (else "Explore " and the page's title) and its overview. It is
// drawn at `fullHeight` and shown in the header's current height: collapsing moves it up at
// half the scroll speed and veils it into the page; pulling past the top zooms it.
Item {
    id: hero

    property string pageTitle: ""
    property var featured: ({})
    property string image: ""
    property bool desktop: true
    property real fullHeight: 400
    property real minExtent: 56

    readonly property string featuredTitle: MediaTiles.title(featured)
    readonly property string overview: featured && featured.overview ? featured.overview : ""

    objectName: "gridHero"
    clip: true

    CollapseFade {
        anchors.fill: parent
        minExtent: hero.minExtent
        maxExtent: hero.fullHeight
        currentExtent: hero.height

        Item {
            id: layer
            width: hero.width
            height: hero.fullHeight
            y: hero.height < hero.fullHeight ? -(hero.fullHeight - hero.height) / 2 : 0
            scale: hero.height > hero.fullHeight ? hero.height / hero.fullHeight : 1
            transformOrigin: Item.Top

            Rectangle {
                anchors.fill: parent
                color: hero.image.length > 0 ? AppTheme.surfaceContainer : AppTheme.surfaceElevated
            }

            CachedImage {
                objectName: "gridHeroImage"
                anchors.fill: parent
                visible: hero.image.length > 0
                source: hero.image
                tmdbSize: "original"
                placeholderColor: AppTheme.surfaceContainer
                placeholderIcon: ""
                fallbackIcon: ""
            }

            Rectangle {
                anchors.fill: parent
                gradient: Gradient {
                    GradientStop { position: 0.0; color: AppTheme.alpha(AppTheme.background, 0.4) }
                    GradientStop { position: 0.4; color: AppTheme.alpha(AppTheme.background, 0) }
                    GradientStop { position: 0.78; color: AppTheme.alpha(AppTheme.background, 0.85) }
                    GradientStop { position: 1.0; color: AppTheme.background }
                }
            }

            Reveal {
                honoursReduceEffects: true
                allowMotion: !hero.desktop
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.leftMargin: hero.desktop ? 42 : 16
                anchors.rightMargin: hero.desktop ? 300 : 16
                anchors.bottomMargin: hero.desktop ? 28 : 20
                height: texts.implicitHeight

                Column {
                    id: texts
                    width: parent.width
                    spacing: 0

                    Rectangle {
                        objectName: "gridHeroTag"
                        width: tag.implicitWidth + 20
                        height: tag.implicitHeight + 8
                        radius: height / 2
                        color: AppTheme.primary

                        Text {
                            id: tag
                            anchors.centerIn: parent
                            text: hero.pageTitle.toLocaleUpperCase(Qt.locale(L10n.language))
                            color: AppTheme.onPrimary
                            font.pixelSize: 11
                            font.weight: Font.Bold
                            font.letterSpacing: 1
                        }
                    }

                    Item { width: 1; height: 12 }

                    Text {
                        objectName: "gridHeroHeadline"
                        width: parent.width
                        text: hero.featuredTitle.length > 0 ? hero.featuredTitle : L10n.msg.exploreGenre(hero.pageTitle)
                        color: AppTheme.textPrimary
                        font.pixelSize: hero.desktop ? 42 : 30
                        font.weight: Font.Black
                        font.letterSpacing: -1
                        wrapMode: hero.desktop ? Text.NoWrap : Text.Wrap
                        maximumLineCount: hero.desktop ? 1 : 2
                        elide: Text.ElideRight
                    }

                    Item { width: 1; height: 8; visible: overviewText.visible }

                    Text {
                        id: overviewText
                        objectName: "gridHeroOverview"
                        width: parent.width
                        visible: hero.overview.length > 0
                        text: hero.overview
                        color: AppTheme.textSecondary
                        font.pixelSize: hero.desktop ? 15 : 13
                        wrapMode: Text.WordWrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                    }
                }
            }
        }
    }
}
