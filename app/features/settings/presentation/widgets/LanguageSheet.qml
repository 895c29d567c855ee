pragma ComponentBehavior: Bound
import QtQuick
import Velmora.Theme
import Velmora.Core

// The 22 languages to pick one from, for the language page and the onboarding flow: a title,
// an optional section header, caption and note, and one row per language. A tap marks the
// row, reports its code (also the current one) and closes.
ModalSheet {
    id: sheet
    objectName: "languageSheet"

    property string title: ""
    property string header: ""
    property string caption: ""
    property string note: ""
    property string current: "en"
    // {code, nativeName, englishName} in their order (LanguageController.locales).
    property var locales: []
    signal chosen(string code)

    contentSpacing: 8

    Text {
        objectName: "languageSheetTitle"
        width: parent.width
        text: sheet.title
        color: AppTheme.textPrimary
        font.pixelSize: 19
        font.weight: Font.DemiBold
        elide: Text.ElideRight
    }

    SettingsSectionHeader {
        width: parent.width
        visible: sheet.header.length > 0
        text: sheet.header
    }

    Text {
        width: parent.width
        visible: text.length > 0
        text: sheet.caption
        color: AppTheme.textSecondary
        font.pixelSize: 13
        wrapMode: Text.WordWrap
    }

    Repeater {
        model: sheet.locales
        delegate: LocaleRow {
            required property var modelData
            objectName: "locale_" + modelData.code
            nativeName: modelData.nativeName
            englishName: modelData.englishName
            selected: modelData.code === sheet.current
            onTapped: {
                sheet.current = modelData.code
                sheet.chosen(modelData.code)
                sheet.close()
            }
        }
    }

    Text {
        width: parent.width
        visible: text.length > 0
        topPadding: 4
        text: sheet.note
        color: AppTheme.alpha(AppTheme.textSecondary, 0.85)
        font.pixelSize: 12
        wrapMode: Text.WordWrap
    }
}
