#pragma once

// Texts put together from parts ("Film • 1999", "Season 1 • 3 Episodes") on screens that always
// lay out left to right: each part is a directional isolate, so the parts keep their order in
// every language while an Arabic part still reads right to left inside itself. (The catalogue
// isolates the arguments of its right-to-left tables the same way: "label: {1}", "{1} MB".)

#include <QString>
#include <QStringList>

namespace velmora {

namespace BidiText {

// Whether the text holds a right-to-left letter or an Arabic digit.
bool hasRightToLeft(const QString &text);
// The part as a first-strong isolate (FSI ... PDI); "" stays "".
QString isolate(const QString &part);
// The parts joined by the separator (" • " unless told); when any of them holds a
// right-to-left character, each part is isolated.
QString joinParts(const QStringList &parts, const QString &separator = QStringLiteral(" • "));
// The text led by a left-to-right mark when it would otherwise open right to left, so its
// paragraph runs left to right and aligns left; any other text as it is.
QString leftToRightParagraph(const QString &text);

} // namespace BidiText

} // namespace velmora
