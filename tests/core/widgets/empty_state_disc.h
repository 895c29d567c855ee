#pragma once

// The check that an empty view draws the faint disc behind its glyph.

#include "core/widgets/qml_scene.h"

#include <QColor>
#include <QQuickItem>

#include <gtest/gtest.h>

namespace velmora::test {

// `view` is an EmptyState or an item holding one.
inline void expectEmptyStateDisc(QQuickItem *view)
{
    ASSERT_TRUE(view);
    QQuickItem *disc = QmlScene::findIn(view, QStringLiteral("emptyStateDisc"));
    ASSERT_TRUE(disc) << "no disc in " << view->objectName().toStdString();
    ASSERT_FALSE(disc->childItems().isEmpty());
    const QQuickItem *glyph = disc->childItems().first();
    EXPECT_TRUE(disc->isVisible());
    EXPECT_GT(disc->property("color").value<QColor>().alphaF(), 0.0) << "the disc is painted";
    EXPECT_GT(disc->width(), glyph->width()) << "the disc is wider than the glyph it sits behind";
    EXPECT_DOUBLE_EQ(disc->property("radius").toReal(), disc->width() / 2) << "round";
}

} // namespace velmora::test
