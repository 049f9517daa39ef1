#pragma once

#include <QObject>
#include <QString>
#include <QtQmlIntegration>

namespace quorvane {

/// What the composer's footer shows: which buttons, their titles and whether they can be used.
struct MenuBarControlComposerFooterState {
    Q_GADGET
    QML_VALUE_TYPE(menuBarControlComposerFooterState)
    Q_PROPERTY(bool isFirstStepLayout MEMBER isFirstStepLayout CONSTANT FINAL)
    Q_PROPERTY(bool showsEditSchedule MEMBER showsEditSchedule CONSTANT FINAL)
    Q_PROPERTY(bool showsBack MEMBER showsBack CONSTANT FINAL)
    Q_PROPERTY(bool showsDiscard MEMBER showsDiscard CONSTANT FINAL)
    Q_PROPERTY(bool isDiscardEnabled MEMBER isDiscardEnabled CONSTANT FINAL)
    Q_PROPERTY(double discardOpacity MEMBER discardOpacity CONSTANT FINAL)
    Q_PROPERTY(bool showsDelete MEMBER showsDelete CONSTANT FINAL)
    Q_PROPERTY(bool isDeleteEnabled MEMBER isDeleteEnabled CONSTANT FINAL)
    Q_PROPERTY(QString primaryTitle MEMBER primaryTitle CONSTANT FINAL)
    Q_PROPERTY(bool isPrimaryEnabled MEMBER isPrimaryEnabled CONSTANT FINAL)
    Q_PROPERTY(bool showsPartnerInviteAlternative MEMBER showsPartnerInviteAlternative CONSTANT FINAL)
public:
    /// Only the schedule button and the primary button, centred in one row: a new control's first step.
    bool isFirstStepLayout = false;
    bool showsEditSchedule = false;
    bool showsBack = false;
    bool showsDiscard = false;
    bool isDiscardEnabled = true;
    double discardOpacity = 1.0;
    bool showsDelete = false;
    bool isDeleteEnabled = true;
    QString primaryTitle;
    bool isPrimaryEnabled = false;
    bool showsPartnerInviteAlternative = false;

    friend bool operator==(const MenuBarControlComposerFooterState &, const MenuBarControlComposerFooterState &)
        = default;
};

} // namespace quorvane
