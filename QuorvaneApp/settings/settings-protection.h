#pragma once

#include <QObject>
#include <QString>
#include <QtQmlIntegration>

namespace quorvane {

/// The lock that marks a settings row or card guarded by hardened quitting, as the settings views draw it.
struct SettingsProtection {
    Q_GADGET
    QML_VALUE_TYPE(settingsProtection)
    Q_PROPERTY(bool isPresent MEMBER isPresent CONSTANT FINAL)
    /// Every protecting control holds a live grant: the lock is drawn open.
    Q_PROPERTY(bool isAuthorized MEMBER isAuthorized CONSTANT FINAL)
    /// "Protected by …": the lock's accessible name and tooltip.
    Q_PROPERTY(QString summary MEMBER summary CONSTANT FINAL)
    Q_PROPERTY(QString symbol READ symbol CONSTANT FINAL)
public:
    bool isPresent = false;
    bool isAuthorized = false;
    QString summary;

    [[nodiscard]] QString symbol() const;
    [[nodiscard]] static SettingsProtection none() { return {}; }
    [[nodiscard]] static SettingsProtection make(bool isAuthorized, QString summary);

    friend bool operator==(const SettingsProtection &, const SettingsProtection &) = default;
};

} // namespace quorvane
