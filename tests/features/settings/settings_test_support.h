#pragma once

// A profile on disk for the settings tests: the boxes start-up opens encrypted (settings,
// history, playlists) under one test key, the watchlist box opened by its first user, and a
// restart that reopens them from their files.

#include "core/storage/box.h"
#include "core/library/library_repository.h"
#include "core/playlists/playlist_repository.h"
#include "core/settings/settings_repository.h"
#include "program/backup_sections.h"
#include "support/test_support.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velmora::test {

class SettingsProfileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerBackupSections();
        openProfile(profile.path());
    }
    void TearDown() override { BoxStore::resetForTests(QString()); }

    void openProfile(const QString &path)
    {
        BoxStore::resetForTests(path);
        auto cipher = std::make_shared<const BoxCipher>(QByteArray(32, '\x5a'));
        for (const char *name : {SettingsKeys::boxName, LibraryRepository::boxName, PlaylistRepository::boxName})
            await(BoxStore::openBox(QString::fromLatin1(name), cipher));
    }
    // As a new process would see the same folder.
    void restart() { openProfile(profile.path()); }

    BoxPtr settingsBox() const { return BoxStore::box(QString::fromLatin1(SettingsKeys::boxName)); }
    void store(const char *key, const BoxValue &value) { await(settingsBox()->put(QString::fromLatin1(key), value)); }

    QTemporaryDir profile;
};

} // namespace velmora::test
