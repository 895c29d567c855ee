// The QML object follows the interface language: bindings on its texts and on its
// messages with arguments re-evaluate when the language changes.
#include <gtest/gtest.h>

#include "table_support.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>

#include "l10n/current_catalogue.h"
#include "l10n/l10n.h"

Q_IMPORT_QML_PLUGIN(Velmora_L10nPlugin)

using namespace velmora;

namespace {

struct LanguageReset {
    ~LanguageReset() { CurrentCatalogue::instance().setLanguage(QStringLiteral("en")); }
};

} // namespace

TEST(L10nQml, BindingsFollowTheLanguage)
{
    LanguageReset reset;
    CurrentCatalogue::instance().setLanguage(QStringLiteral("en"));
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQml
        import Velmora.L10n
        QtObject {
            property string title: L10n.search
            property string episodes: L10n.msg.episodes(3)
            property string results: L10n.msg.resultsCount(1)
            property string noResults: L10n.msg.noResultsFoundFor("zzqx")
            property string language: L10n.language
            // Keys that are C++ keywords or names of the object itself carry a trailing underscore.
            property string deleteLabel: L10n.delete_
            property string languageLabel: L10n.language_
            function switchTo(code) { L10n.language = code }
        })", QUrl());
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    EXPECT_EQ(object->property("title").toString(), "Search");
    EXPECT_EQ(object->property("episodes").toString(), "3 Episodes");
    EXPECT_EQ(object->property("results").toString(), "1 result");
    EXPECT_EQ(object->property("deleteLabel").toString(), CurrentCatalogue::instance().messages().delete_());
    EXPECT_EQ(object->property("languageLabel").toString(), CurrentCatalogue::instance().messages().language_());
    EXPECT_NE(object->property("languageLabel").toString(), object->property("language").toString());

    CurrentCatalogue::instance().setLanguage(QStringLiteral("de_AT"));
    EXPECT_EQ(object->property("language").toString(), "de");
    EXPECT_EQ(object->property("title").toString(), "Suche");
    EXPECT_EQ(object->property("episodes").toString(), "3 Folgen");
    EXPECT_EQ(object->property("results").toString(), "1 Ergebnis");
    EXPECT_EQ(object->property("noResults").toString(), CurrentCatalogue::instance().messages().noResultsFoundFor("zzqx"));

    // From QML itself; an unsupported code keeps the current language.
    QMetaObject::invokeMethod(object.get(), "switchTo", Q_ARG(QVariant, QStringLiteral("ja")));
    EXPECT_EQ(object->property("title").toString(), "検索");
    QMetaObject::invokeMethod(object.get(), "switchTo", Q_ARG(QVariant, QStringLiteral("xx")));
    EXPECT_EQ(object->property("language").toString(), "ja");
    EXPECT_EQ(CurrentCatalogue::instance().messages().localeName(), "ja");
}

// Messages with arguments exist only behind `msg`, so no binding can call one without depending
// on the language (a direct `L10n.episodes(n)` fails the QML lint).
TEST(L10nQml, MessagesWithArgumentsAreReachedOnlyThroughMsg)
{
    EXPECT_EQ(L10n::staticMetaObject.indexOfMethod("episodes(int)"), -1);
    EXPECT_EQ(L10n::staticMetaObject.indexOfMethod("noResultsFoundFor(QString)"), -1);
    EXPECT_GE(L10nMessages::staticMetaObject.indexOfMethod("episodes(int)"), 0);
    EXPECT_GE(L10nMessages::staticMetaObject.indexOfMethod("noResultsFoundFor(QString)"), 0);
    EXPECT_GE(L10n::staticMetaObject.indexOfProperty("search"), 0);
}
