import QtQuick
import Velmora.Theme
import Velmora.Core

// The open hero of the collection page: the backdrop (the poster when there is none) melting
// into the page through a gradient; the collection glyph on the plain surface without either
// picture or when it fails. Decoded at the width the screen needs.
Item {
    id: hero

    property string source: ""
    property bool tv: false
    property bool reduceEffects: false

    objectName: "collectionHero"
    clip: true

    readonly property int _decodeWidth: Math.max(480, Math.min(tv ? 1200 : 1600,
                                              Math.round(width * (Screen.devicePixelRatio > 0 ? Screen.devicePixelRatio : 1))))

    CachedImage {
        id: image
        objectName: "collectionHeroImage"
        anchors.fill: parent
        source: hero.source
        decodeWidth: hero._decodeWidth
        fade: !hero.reduceEffects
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
