#pragma once

#include "onboarding/mac-onboarding-look.h"
#include "onboarding/mac-onboarding-welcome-model.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQmlIntegration>

namespace quorvane {

/// One scheme's column of the provider-loading preview: both sign-in buttons loading, drawn in that scheme whatever
/// the desktop's.
struct MacOnboardingProviderLoadingColumn {
    Q_GADGET
    QML_VALUE_TYPE(macOnboardingProviderLoadingColumn)
    Q_PROPERTY(QString title MEMBER title CONSTANT FINAL)
    Q_PROPERTY(bool isDark MEMBER isDark CONSTANT FINAL)
    Q_PROPERTY(quorvane::MacOnboardingPalette look MEMBER look CONSTANT FINAL)
    Q_PROPERTY(QColor titleColor MEMBER titleColor CONSTANT FINAL)
    Q_PROPERTY(QColor fill MEMBER fill CONSTANT FINAL)
    Q_PROPERTY(QColor outline MEMBER outline CONSTANT FINAL)
    Q_PROPERTY(QList<quorvane::AccountProviderChoice> buttons MEMBER buttons CONSTANT FINAL)
public:
    QString title;
    bool isDark = false;
    MacOnboardingPalette look;
    QColor titleColor;
    QColor fill;
    QColor outline;
    QList<AccountProviderChoice> buttons;

    friend bool operator==(const MacOnboardingProviderLoadingColumn &, const MacOnboardingProviderLoadingColumn &)
        = default;
};

/// The showcase window of the sign-in buttons in their loading state, light beside dark, for reviewing the ring
/// without signing in.
class MacOnboardingProviderLoadingPreview final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the preview launch")
    Q_PROPERTY(QList<quorvane::MacOnboardingProviderLoadingColumn> columns READ columns CONSTANT FINAL)
    Q_PROPERTY(QColor background READ background CONSTANT FINAL)
public:
    static constexpr int width = 780;
    static constexpr int height = 330;
    static constexpr QStringView windowTitle = u"Onboarding provider loading";

    /// `isDark` is the window's own scheme, which only its background follows.
    explicit MacOnboardingProviderLoadingPreview(bool isDark, QObject *parent = nullptr);

    [[nodiscard]] QList<MacOnboardingProviderLoadingColumn> columns() const;
    [[nodiscard]] QColor background() const;

private:
    bool m_isDark;
};

} // namespace quorvane
