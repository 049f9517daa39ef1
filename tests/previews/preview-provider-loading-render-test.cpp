/*
 * Checks the preview of loading sign-in buttons twice, first as data and then as drawn pixels. The
 * first test reads the columns straight from the object; the second shows its QML view in a light
 * and a dark window, grabs the picture and samples both cards. Both tests expect the same two
 * fills, so a new card colour has to be changed in each.
 */
#include "onboarding/mac-onboarding-provider-loading-preview.h"

#include "view-render-harness.h"

#include <QQuickItem>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorvane::testing {
namespace preview_provider_loading_render_test {

// Counts the item itself and then everything below it in the visual tree, going on below a match
// as well. `isVisible` is also false when a parent is hidden, so items in a hidden branch don't
// count. The item must not be null.
int countVisible(QQuickItem *item, const QString &objectName)
{
    int count = item->objectName() == objectName && item->isVisible() ? 1 : 0;
    for (QQuickItem *child : item->childItems())
        count += countVisible(child, objectName);
    return count;
}

TEST(MacOnboardingProviderLoadingPreview, columnsForceTheirOwnScheme)
{
    // Made for a light window, yet the second column must still come out dark.
    const MacOnboardingProviderLoadingPreview preview(false);
    const QList<MacOnboardingProviderLoadingColumn> columns = preview.columns();
    // Stops the test unless there are two columns, since the loop below indexes both lists up to
    // 1.
    ASSERT_EQ(columns.size(), 2);
    const struct {
        const char *title;
        bool isDark;
        QColor fill;
    } expected[] = {{"Light mode", false, QColor(Qt::white)}, {"Dark mode", true, QColor(31, 31, 33)}};
    for (qsizetype index = 0; index < 2; ++index) {
        SCOPED_TRACE(expected[index].title);
        const MacOnboardingProviderLoadingColumn &column = columns.at(index);
        EXPECT_EQ(column.title, QString::fromUtf8(expected[index].title));
        EXPECT_EQ(column.isDark, expected[index].isDark);
        EXPECT_EQ(column.fill, expected[index].fill);
        ASSERT_EQ(column.buttons.size(), 2);
        EXPECT_EQ(column.buttons.at(0).title, u"Continue with Google"_s);
        EXPECT_TRUE(column.buttons.at(0).isPrimary);
        EXPECT_TRUE(column.buttons.at(0).showsLastUsedBadge);
        EXPECT_EQ(column.buttons.at(1).title, u"Continue with Apple"_s);
        EXPECT_FALSE(column.buttons.at(1).isPrimary);
        for (const AccountProviderChoice &button : column.buttons)
            EXPECT_TRUE(button.isLoading && button.isBlocked());
    }
}

TEST(MacOnboardingProviderLoadingPreview, rendersBothColumnsLoading)
{
    for (const bool isDark : {false, true}) {
        ViewRenderHarness harness(u"preview"_s, isDark);
        auto *view = new MacOnboardingProviderLoadingPreview(isDark);
        QQuickItem *root
            = harness.show(QUrl(u"qrc:/Quorvane/Onboarding/qml/MacOnboardingProviderLoadingPreviewView.qml"_s),
                {{u"view"_s, QVariant::fromValue(view)}},
                QSize(MacOnboardingProviderLoadingPreview::width, MacOnboardingProviderLoadingPreview::height));
        ASSERT_NE(root, nullptr);
        // The view has no owner until the root item exists. From here on it is deleted together
        // with the root.
        view->setParent(root);
        harness.finishAnimations();
        const QImage image = harness.grab(u"provider-loading"_s, u"window"_s);
        QQuickItem *light = ViewRenderHarness::findItem(root, u"lightColumn"_s);
        QQuickItem *dark = ViewRenderHarness::findItem(root, u"darkColumn"_s);
        ASSERT_TRUE(light && dark);
        EXPECT_LT(light->mapToScene({0, 0}).x(), dark->mapToScene({0, 0}).x());
        // Each card is drawn in its own scheme, whatever the window's.
        EXPECT_EQ(harness.pixel(image, light->mapToScene({light->width() / 2, 8})), QColor(Qt::white));
        // Samples halfway across the card and 8 units below its top, after turning that point from
        // the column's coordinates into the scene's.
        EXPECT_EQ(harness.pixel(image, dark->mapToScene({dark->width() / 2, 8})), QColor(31, 31, 33));
        // Two columns with two loading buttons each make 2 × 2 = 4 rings.
        EXPECT_EQ(countVisible(root, u"loadingRing"_s), 4);
        EXPECT_TRUE(harness.qmlWarnings().isEmpty()) << harness.qmlWarnings().join(u'\n').toStdString();
    }
}

} // namespace preview_provider_loading_render_test
} // namespace quorvane::testing
