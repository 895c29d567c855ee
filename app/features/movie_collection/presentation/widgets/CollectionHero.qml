import QtQuick
import Velmora.Theme
import Velmora.Core

// The hero of the collection page, pinned over the page as a collapsing header: the backdrop
// (the poster when there is none) melting into the page through a gradient; the collection
// glyph on the plain surface without either picture or when it fails. Its height, the
// picture's parallax and its zoom when pulled come from `geometry`; the page colour covers the
// picture as it collapses. Decoded at the width the screen needs.
Item {
    id: hero

    property string source: ""
    property bool tv: false
    property bool reduceEffects: false
    property CollapsingHeader geometry: null

    readonly property real expandedHeight: geometry ? geometry.expandedHeight : height
    readonly property int _decodeWidth: Math.max(480, Math.min(tv ? 1200 : 1600,
                                              Math.round(width * (Screen.devicePixelRatio > 0 ? Screen.devicePixelRatio : 1))))

    objectName: "collectionHero"
    y: geometry ? geometry.top : 0
    height: geometry ? geometry.extent : 0
    clip: true

    Rectangle {
        anchors.fill: parent
        color: AppTheme.background
    }

    CollapseFade {
        anchors.fill: parent
        minExtent: hero.geometry ? hero.geometry.collapsedHeight : 0
        maxExtent: hero.expandedHeight
        currentExtent: Math.min(hero.height, hero.expandedHeight)

        Item {
            objectName: "collectionHeroPicture"
            width: hero.width
            height: hero.expandedHeight
            y: hero.geometry ? hero.geometry.pictureOffset : 0
            scale: hero.geometry ? hero.geometry.pictureScale : 1
            transformOrigin: Item.Top

            CachedImage {
                objectName: "collectionHeroImage"
                anchors.fill: parent
                source: hero.source
                decodeWidth: hero._decodeWidth
                fade: !hero.reduceEffects
                fadeDuration: 400
                fallbackIcon: "auto_stories"
                placeholderIcon: ""
                iconSize: hero.tv ? 64 : 52
            }

            Rectangle {
                anchors.fill: parent
                gradient: Gradient {
                    GradientStop { position: 0.0; color: AppTheme.alpha(AppTheme.background, 0.3) }
                    GradientStop { position: 0.28; color: AppTheme.alpha(AppTheme.background, 0) }
                    GradientStop { position: 0.65; color: AppTheme.alpha(AppTheme.background, 0.7) }
                    GradientStop { position: 0.88; color: AppTheme.alpha(AppTheme.background, 0.96) }
                    GradientStop { position: 1.0; color: AppTheme.background }
                }
            }
        }
    }
}
