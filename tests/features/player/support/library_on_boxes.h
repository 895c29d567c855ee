#pragma once

// The real library state machine writing real box files in a temporary folder, knowing a film
// and a series as the player chooser would have told it, and what its store holds.

#include "core/storage/box.h"
#include "core/library/library_bloc.h"
#include "support/test_support.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velmora::test {

struct LibraryOnBoxes {
    static constexpr int filmId = 550;
    static constexpr int seriesId = 1399;

    // The library's boxes and any others the test names, encrypted with a key of its own.
    void openLibrary(const QStringList &moreBoxes = {})
    {
        BoxStore::resetForTests(dir.filePath(QStringLiteral("boxes")));
        const auto cipher = std::make_shared<const BoxCipher>(QByteArray(32, '\x37'));
        QStringList names{QString::fromLatin1(LibraryRepository::boxName),
                          QString::fromLatin1(PlaylistRepository::boxName)};
        for (const QString &name : names + moreBoxes)
            await(BoxStore::openBox(name, cipher));
        library.reset(new LibraryBloc(std::make_shared<LibraryRepository>()));
        for (const auto &[id, type] : {std::pair{filmId, "movie"}, std::pair{seriesId, "tv"}}) {
            MediaListModel item;
            item.id = id;
            item.title = QStringLiteral("Title");
            item.mediaType = QString::fromLatin1(type);
            library->add(LibraryPlaybackStarted{item});
        }
        settle();
    }
    void closeLibrary()
    {
        library.reset();
        BoxStore::resetForTests(dir.filePath(QStringLiteral("boxes")));
    }
    void settle()
    {
        ASSERT_TRUE(waitUntil([&] { return library->runningHandlers() == 0; }));
    }
    // The position the store holds for a title.
    qint64 stored(int id)
    {
        settle();
        return BoxStore::box(QString::fromLatin1(LibraryRepository::boxName))
            ->get(BoxKey(id))
            .value(QStringLiteral("last_position_ms"))
            .toInt();
    }

    QTemporaryDir dir;
    BlocPtr<LibraryBloc> library;
};

} // namespace velmora::test
