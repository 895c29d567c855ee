// The frame's rule for every label of the window: one that would open right to left (an Arabic
// catalogue text, a row led by a bullet before an Arabic word) runs and aligns left to right,
// in the page and in a popup, for labels made later too, and keeps following its binding.
#include "qml_scene.h"

#include "l10n/current_catalogue.h"
#include "support/test_support.h"

#include <QQuickItem>

#include <gtest/gtest.h>

using namespace velmora;
using velmora::test::QmlScene;
using velmora::test::waitUntil;

namespace {

constexpr QChar leftToRightMark(0x200E);

struct EnglishAfterwards {
    ~EnglishAfterwards() { CurrentCatalogue::instance().setLanguage(QStringLiteral("en")); }
};

const QByteArray scene = R"(
import QtQuick
import QtQuick.Controls
import Velmora.Core
import Velmora.L10n
Item {
    id: page
    width: 600; height: 400
    LeftToRightParagraphs { window: page.Window.window }
    Column {
        width: 600
        Text { objectName: "catalogue"; width: 600; text: L10n.tvSeries }
        Label { objectName: "bullet"; width: 600; text: "  •  " + L10n.movie }
        Text { objectName: "latin"; width: 600; text: "Dune" }
        Text { objectName: "rich"; width: 600; text: "<b>" + L10n.movie + "</b>" }
        Loader {
            objectName: "later"
            active: false
            width: 600
            sourceComponent: Text { objectName: "laterText"; width: 600; text: L10n.search }
        }
        TextField { objectName: "field"; width: 600; text: "بحث" }
    }
    Popup {
        objectName: "popup"
        visible: true
        width: 300; height: 100
        Label { objectName: "popupLabel"; width: 280; text: L10n.cancel }
    }
}
)";

} // namespace

TEST(LeftToRightParagraphs, EveryLabelOfTheWindowRunsLeftToRight)
{
    EnglishAfterwards reset;
    ASSERT_TRUE(CurrentCatalogue::instance().setLanguage(QStringLiteral("ar")));
    QmlScene page(scene, QSize(600, 400));
    ASSERT_TRUE(page.ok()) << page.errors().toStdString();
    const auto label = [&](const char *name) { return QmlScene::findIn(page.window()->contentItem(), name); };
    const auto text = [&](const char *name) { return label(name)->property("text").toString(); };
    const auto alignment = [&](const char *name) { return label(name)->property("effectiveHorizontalAlignment").toInt(); };
    const AppLocalizations &ar = CurrentCatalogue::instance().messages(); // until the language changes

    ASSERT_TRUE(waitUntil([&] { return label("popupLabel") != nullptr; }));
    for (const char *name : {"catalogue", "bullet", "popupLabel"}) {
        EXPECT_TRUE(text(name).startsWith(leftToRightMark)) << name;
        EXPECT_FALSE(text(name).isRightToLeft()) << name;
        EXPECT_EQ(alignment(name), Qt::AlignLeft) << name;
    }
    EXPECT_EQ(text("catalogue"), leftToRightMark + ar.tvSeries());
    EXPECT_EQ(text("latin"), "Dune");
    EXPECT_EQ(text("rich"), "<b>" + ar.movie() + "</b>") << "rich text keeps its markup first";
    EXPECT_EQ(text("field"), QString::fromUtf8("بحث")) << "typed text is the user's";

    // A label made later.
    label("later")->setProperty("active", true);
    ASSERT_TRUE(waitUntil([&] { return label("laterText") != nullptr; }));
    EXPECT_EQ(text("laterText"), leftToRightMark + ar.search());
    EXPECT_EQ(alignment("laterText"), Qt::AlignLeft);

    // The bindings stay: a language change relabels, without a mark where none is needed.
    CurrentCatalogue::instance().setLanguage(QStringLiteral("en"));
    EXPECT_EQ(text("catalogue"), "TV Series");
    EXPECT_EQ(text("bullet"), "  •  Movie");
    CurrentCatalogue::instance().setLanguage(QStringLiteral("ar"));
    EXPECT_EQ(text("catalogue"), leftToRightMark + CurrentCatalogue::instance().messages().tvSeries());
}
