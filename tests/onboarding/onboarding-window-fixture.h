#pragma once

#include "browser-runtime-fixture.h"
#include "onboarding-test-support.h"
#include "view-render-harness.h"

#include "onboarding/mac-onboarding-window-view.h"

#include "account/user-session-model.h"

#include "login-item/xdg-autostart-login-item.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

// Qt's own entry for window-system mouse events, which QTest uses too.
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow *window, const QPointF &local, const QPointF &global,
    Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type, Qt::KeyboardModifiers mods, int timestamp);

namespace quorvane::testing {

/// A signed-in runtime over simulated browsers with the real XDG autostart login item in a temporary home, a
/// session model over a temporary standard suite, and helpers to drive an onboarding window with the mouse and the
/// keyboard.
class OnboardingWindowFixture : public BrowserRuntimeFixture {
protected:
    OnboardingWindowFixture()
        : m_standard(QStringLiteral("onboarding-standard"), m_home.dataPath() + QStringLiteral("/standard"))
    {
        m_loginItemService = std::make_shared<XdgAutostartLoginItem>(QCoreApplication::applicationFilePath());
    }

    ~OnboardingWindowFixture() override { m_account.reset(); }

    /// Signed in with the sample account unless `signedOut` was called first.
    UserSessionModel &account()
    {
        if (!m_account)
            m_account = UserSessionModel::previewInit(m_standard);
        return *m_account;
    }
    void signedOut() { m_account = UserSessionModel::signedOutPreviewInit(m_standard); }

    MacOnboardingEnvironment environment(DesktopPictureLookup::Lookup desktopPicture = {})
    {
        return MacOnboardingEnvironment {.accountModel = account(),
            .model = runtime(),
            .telemetry = m_telemetry,
            .standardDefaults = m_standard,
            .desktopPicture = std::move(desktopPicture)};
    }

    /// Lets a refresh of the browsers finish.
    void settleSurfaces()
    {
        settle();
        ASSERT_TRUE(
            runEventLoopUntil([this] { return !runtime().browserEnforcement().isRefreshingBrowserSurfaces(); }));
        QCoreApplication::sendPostedEvents();
    }

    static QQuickItem *find(QQuickWindow &window, const QString &objectName)
    {
        return ViewRenderHarness::findItem(window.contentItem(), objectName);
    }
    /// Lays the window out and draws it, so that items stand where a click would find them.
    static QImage frame(QQuickWindow &window)
    {
        QCoreApplication::sendPostedEvents();
        return window.grabWindow();
    }
    static void click(QQuickWindow &window, const QString &objectName)
    {
        frame(window);
        QQuickItem *item = find(window, objectName);
        ASSERT_NE(item, nullptr) << objectName.toStdString();
        ASSERT_TRUE(item->isVisible()) << objectName.toStdString();
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2.0, item->height() / 2.0));
        const QPointF global = window.mapToGlobal(centre);
        // Through the window system's entry, as a real click arrives; far apart in time, so never a double click.
        static int timestamp = 0;
        timestamp += 1000;
        qt_handleMouseEvent(&window, centre, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress,
            Qt::NoModifier, timestamp);
        qt_handleMouseEvent(&window, centre, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease,
            Qt::NoModifier, timestamp + 10);
        QCoreApplication::processEvents();
    }
    /// Moves the keyboard focus with Tab until `objectName` has it, then presses Space.
    static void pressWithKeyboard(QQuickWindow &window, const QString &objectName)
    {
        frame(window);
        QQuickItem *item = find(window, objectName);
        ASSERT_NE(item, nullptr) << objectName.toStdString();
        for (int tab = 0; tab < 20 && !item->hasActiveFocus(); ++tab)
            typeKey(window, Qt::Key_Tab);
        ASSERT_TRUE(item->hasActiveFocus()) << objectName.toStdString();
        typeKey(window, Qt::Key_Space);
        QCoreApplication::sendPostedEvents();
    }
    /// Presses and releases a key on the window. QTest's keyboard and mouse helpers take the application for a
    /// widgets one whenever the test links the widgets module, which the app library does; so the events are sent
    /// directly.
    static void typeKey(QQuickWindow &window, Qt::Key key)
    {
        const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QString();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(&window, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(&window, &release);
    }
    static QString textOf(QQuickItem *item) { return item ? item->property("text").toString() : QString(); }

    UserDefaults m_standard;
    std::unique_ptr<UserSessionModel> m_account;
};

} // namespace quorvane::testing
