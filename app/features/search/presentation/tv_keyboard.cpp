#include "features/search/presentation/tv_keyboard.h"

#include "core/widgets/remote_focus.h"

#include <QStringList>
#include <QTextBoundaryFinder>

namespace velmora {

QVariantList TvKeyboard::rows(bool symbols)
{
    static const QVariantList letters{
        QStringList{"Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P"},
        QStringList{"A", "S", "D", "F", "G", "H", "J", "K", "L"},
        QStringList{"Z", "X", "C", "V", "B", "N", "M"},
    };
    static const QVariantList signs{
        QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"},
        QStringList{"@", "#", "$", "_", "&", "-", "+", "(", ")", "/"},
        QStringList{"*", "\"", "'", ":", ";", "!", "?", ",", "."},
    };
    return symbols ? signs : letters;
}

QString TvKeyboard::toggleLabel(bool symbols) { return symbols ? QStringLiteral("ABC") : QStringLiteral("&123"); }

QString TvKeyboard::typed(const QString &text, const QString &code)
{
    if (code == backspace()) {
        if (text.isEmpty())
            return text;
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
        graphemes.toEnd();
        const qsizetype start = graphemes.toPreviousBoundary();
        return text.left(start < 0 ? 0 : start);
    }
    if (code == clear())
        return {};
    if (code == space())
        return text + QLatin1Char(' ');
    return text + code.toLower();
}

bool TvKeyboard::backClears(int key, bool autoRepeat, const QString &text)
{
    return !autoRepeat && RemoteFocusScope::isBackKey(key) && !text.isEmpty();
}

} // namespace velmora
