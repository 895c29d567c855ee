// What the library screens read: the bloc's lists as models with roles, the icon table.

#include "core/storage/box.h"
#include "core/library/library_bloc.h"
#include "support/test_support.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Velmora_LibraryPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_LibraryStorePlugin)
Q_IMPORT_QML_PLUGIN(Velmora_PlaylistPlugin)
Q_IMPORT_QML_PLUGIN(Velmora_PlaylistStorePlugin)

using namespace velmora;
using namespace velmora::test;

TEST(LibraryScreensSurface, QmlReadsTheHistoryAndPlaylistModels)
{
    QTemporaryDir dir;
    BoxStore::resetForTests(dir.path());
    for (const char *name : {LibraryRepository::boxName, PlaylistRepository::boxName})
        await(BoxStore::openBox(QString::fromLatin1(name), std::make_shared<const BoxCipher>(QByteArray(32, '\x07'))));
    MediaListModel film;
    film.id = 603;
    film.title = QStringLiteral("The Matrix");
    film.progress = 0.4;
    film.lastWatchedAt = QDateTime::currentDateTime();
    auto repository = std::make_shared<LibraryRepository>();
    ASSERT_TRUE(await(repository->ensureProgressRecord(film)));

    BlocPtr<LibraryBloc> bloc(new LibraryBloc(repository));
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        import Velmora.Library
        import Velmora.LibraryStore
        import Velmora.Playlist
        import Velmora.PlaylistStore
        Item {
            property LibraryBloc bloc
            readonly property int historyCount: bloc ? bloc.items.count : -1
            readonly property string symbol: PlaylistIcons.symbol("flash_on")
            readonly property string firstLabel: history.count > 0 ? history.itemAt(0).objectName : ""
            readonly property int folderCount: playlists.count
            Repeater { id: history; model: bloc ? bloc.items : null; Item { objectName: title + ":" + progress } }
            Repeater { id: playlists; model: bloc ? bloc.playlists : null; Item { objectName: title + ":" + iconSymbol } }
            function removeFirst() { bloc.removeItem(bloc.items.get(0).id) }
        }
    )", QUrl(QStringLiteral("qrc:/library_surface.qml")));
    std::unique_ptr<QObject> root(component.createWithInitialProperties({{"bloc", QVariant::fromValue(bloc.get())}}));
    ASSERT_TRUE(root) << component.errorString().toStdString();

    bloc->loadRequested();
    ASSERT_TRUE(waitUntil([&] { return bloc->loaded(); }));
    EXPECT_EQ(root->property("historyCount").toInt(), 1);
    EXPECT_EQ(root->property("symbol").toString(), QStringLiteral("bolt"));
    EXPECT_EQ(root->property("firstLabel").toString(), QStringLiteral("The Matrix:0.4"));
    EXPECT_EQ(root->property("folderCount").toInt(), 3);

    QMetaObject::invokeMethod(root.get(), "removeFirst");
    ASSERT_TRUE(waitUntil([&] { return root->property("historyCount").toInt() == 0; }));
    root.reset();
    BoxStore::resetForTests(dir.path());
}
