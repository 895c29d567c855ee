// Composed texts on screens that lay out left to right: in every language each part stays in
// its place, left to right in the order it was given, while an Arabic part still reads right
// to left inside itself. The visual order comes from ICU's bidirectional algorithm, laid out
// as the screens lay out a label (its paragraph direction from its own text).
#include <gtest/gtest.h>

#include "table_support.h"

#include "l10n/bidi_text.h"
#include "l10n/catalogue_labels.h"

#include <unicode/ubidi.h>

#include <functional>
#include <vector>

using namespace velmora;

namespace {

// The visual column of each character of the label's text.
std::vector<int> visualColumns(const QString &text)
{
    UErrorCode status = U_ZERO_ERROR;
    UBiDi *bidi = ubidi_openSized(int32_t(text.size()), 0, &status);
    ubidi_setPara(bidi, reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()), UBIDI_DEFAULT_LTR,
                  nullptr, &status);
    std::vector<int> columns(size_t(text.size()));
    for (int i = 0; i < int(text.size()); ++i)
        columns[size_t(i)] = ubidi_getVisualIndex(bidi, i, &status);
    ubidi_close(bidi);
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    return columns;
}

bool isArabicLetter(QChar c) { return c.direction() == QChar::DirAL; }

// Checks that the parts (found in the text in this order) are shown left to right in that
// order, that a Latin or numeric part keeps its own order and that an Arabic word reads right
// to left.
void expectPartsInPlace(const QString &shown, const QStringList &parts, const std::string &what)
{
    const QString text = BidiText::leftToRightParagraph(shown);
    const std::vector<int> columns = visualColumns(text);
    int previousRightmost = -1;
    qsizetype from = 0;
    for (const QString &part : parts) {
        const qsizetype start = text.indexOf(part, from);
        ASSERT_GE(start, 0) << what << ": " << part.toStdString() << " not in " << text.toStdString();
        int leftmost = INT_MAX;
        int rightmost = -1;
        for (qsizetype i = start; i < start + part.size(); ++i) {
            leftmost = std::min(leftmost, columns[size_t(i)]);
            rightmost = std::max(rightmost, columns[size_t(i)]);
        }
        EXPECT_GT(leftmost, previousRightmost) << what << ": \"" << part.toStdString() << "\" out of place in "
                                               << text.toStdString();
        for (qsizetype i = start; i + 1 < start + part.size(); ++i) {
            const QChar a = text.at(i), b = text.at(i + 1);
            if (isArabicLetter(a) && isArabicLetter(b)) {
                EXPECT_GT(columns[size_t(i)], columns[size_t(i + 1)]) << what << ": Arabic reads right to left";
            } else if (a.isLetterOrNumber() && b.isLetterOrNumber() && !isArabicLetter(a) && !isArabicLetter(b)) {
                EXPECT_LT(columns[size_t(i)], columns[size_t(i + 1)]) << what << ": " << part.toStdString();
            }
        }
        previousRightmost = rightmost;
        from = start + part.size();
    }
}

} // namespace

TEST(BidiText, ComposedPartsKeepTheirPlaceInEveryLanguage)
{
    for (const char *code : {"en", "de", "fr", "ar", "ja", "hi"}) {
        const auto m = lookupAppLocalizations(QString::fromLatin1(code));
        const std::string in = std::string(code) + " ";
        // A facts row: type, year, length.
        const QStringList facts = {localizedMediaTypeLabel(*m, "movie"), "1999", "2h 19m"};
        expectPartsInPlace(BidiText::joinParts(facts), facts, in + "facts row");
        // A season and its episode count.
        const QStringList season = {m->season(1), m->episodes(3)};
        expectPartsInPlace(BidiText::joinParts(season), season, in + "season summary");
        // A rating, a Latin title and a year.
        const QStringList mixed = {"7.5", "Dune", m->tvSeries(), "2024"};
        expectPartsInPlace(BidiText::joinParts(mixed), mixed, in + "mixed row");
        // "label: value" from the catalogue: the size with its unit stays whole after its label.
        const QString storage = m->storageUsed("4.0 MB");
        const QString label = storage.left(storage.indexOf(QStringLiteral("4.0"))).remove(QChar(0x2068)).remove(':').trimmed();
        expectPartsInPlace(storage, {label, "4.0 MB"}, in + "storage");
    }
}

TEST(BidiText, LatinPartsAreJoinedAsTheyAre)
{
    EXPECT_EQ(BidiText::joinParts({"Season 1", "3 Episodes"}), "Season 1 • 3 Episodes");
    EXPECT_EQ(BidiText::joinParts({"Offline", ""}), "Offline • ");
    EXPECT_EQ(BidiText::joinParts({"فيلم", "1999"}), QString::fromUtf8("\u2068فيلم\u2069 • \u20681999\u2069"));
    EXPECT_EQ(BidiText::leftToRightParagraph("Dune"), "Dune");
    for (const char *opensRightToLeft : {"فيلم", "1999 • فيلم", "  •  2س 19د"})
        EXPECT_FALSE(BidiText::leftToRightParagraph(opensRightToLeft).isRightToLeft()) << opensRightToLeft;
}
