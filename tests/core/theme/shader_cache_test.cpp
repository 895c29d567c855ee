// The blur's shader cache against the files Qt5Compat's shader builder really writes.

#include "core/theme/shader_cache.h"

#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <memory>

using namespace velmora;

namespace {

// Builds a blur as the frosted panels do, which writes its shaders into the cache.
void buildBlur()
{
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Qt5Compat.GraphicalEffects\n"
                      "Item { width: 80; height: 80\n"
                      "  Rectangle { id: box; width: 40; height: 40; color: \"red\" }\n"
                      "  GaussianBlur { anchors.fill: parent; source: box; radius: 8; samples: 17; deviation: 4 } }",
                      QUrl());
    std::unique_ptr<QObject> item(component.create());
    ASSERT_TRUE(item) << component.errorString().toStdString();
}

QStringList entries(const QString &cache)
{
    QStringList out;
    const QDir dir(cache);
    for (const QString &folder : dir.entryList({QStringLiteral("_qt_QGfxShaderBuilder_*")}, QDir::Dirs))
        for (const QString &file : QDir(dir.filePath(folder)).entryList(QDir::Files))
            out << dir.filePath(folder + QLatin1Char('/') + file);
    out.sort();
    return out;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(ShaderCache, AnEntryTornByAKillIsRemovedAndMadeAgain)
{
    test::TemporaryHome home;
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    buildBlur();
    const QStringList made = entries(cache);
    ASSERT_GE(made.size(), 2) << "a vertex and a fragment shader";
    for (const QString &path : made)
        EXPECT_TRUE(ShaderCache::isReadable(readFile(path))) << qPrintable(path);
    EXPECT_EQ(ShaderCache::removeUnreadableEntries(), 0) << "whole entries stay";

    // A kill during the write leaves an empty file, or one cut short.
    const QByteArray whole = readFile(made[1]);
    ASSERT_TRUE(QFile::resize(made[0], 0));
    ASSERT_TRUE(QFile::resize(made[1], whole.size() / 2));
    buildBlur();
    EXPECT_EQ(QFileInfo(made[0]).size(), 0) << "the builder reuses whatever file exists";

    EXPECT_EQ(ShaderCache::removeUnreadableEntries(), 2);
    EXPECT_EQ(entries(cache).size(), made.size() - 2);

    buildBlur();
    EXPECT_EQ(entries(cache), made);
    EXPECT_EQ(readFile(made[1]), whole);
    for (const QString &path : made)
        EXPECT_TRUE(ShaderCache::isReadable(readFile(path))) << qPrintable(path);
}

TEST(ShaderCache, ReadsOnlyWholeCompressedBlocks)
{
    const QByteArray whole = qCompress(QByteArray(200, 'x'));
    struct Case {
        const char *name;
        QByteArray bytes;
        bool readable;
    };
    const Case cases[] = {
        {"whole", whole, true},
        {"empty", {}, false},
        {"the length alone", whole.left(4), false},
        {"cut short", whole.left(whole.size() - 3), false},
        {"a length that lies", QByteArray("\x00\x00\x01\x00", 4) + whole.mid(4), false},
        {"a huge length", QByteArray("\xff\xff\xff\xff", 4) + whole.mid(4), false},
        {"not compressed", QByteArray("\x00\x00\x00\x08junkjunk", 12), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ShaderCache::isReadable(c.bytes), c.readable) << c.name;
}
