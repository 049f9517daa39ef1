/*
 * Keeps the partner code card in step with the social model. Each stateChanged runs takeCode(),
 * which copies the code and its arrival time and then calls tick(); tick() works out the validity
 * left and schedules itself again each second until none remains. Copying runs beside this with
 * its own timer for the confirmation.
 */
#include "menu-bar-social-code-card-model.h"

#include "foundation/main-thread.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

using namespace Qt::StringLiterals;

namespace quorvane {

MenuBarSocialCodeCardModel::MenuBarSocialCodeCardModel(MenuBarSocialModel &model, Scheduler &scheduler, QObject *parent)
    : QObject(parent)
    , m_model(&model)
    , m_scheduler(scheduler)
{
    // The direct call after connecting picks up a dashboard that had already arrived.
    connect(&model, &MenuBarSocialModel::stateChanged, this, &MenuBarSocialCodeCardModel::takeCode);
    takeCode();
}

QString MenuBarSocialCodeCardModel::title() const
{
    return u"Partner code"_s;
}

QString MenuBarSocialCodeCardModel::explanation() const
{
    return u"Added as an accountability partner? Use this code to unlock their control. It refreshes every 24 hours."_s;
}

QStringList MenuBarSocialCodeCardModel::cells() const
{
    // Six hyphens keep the row of cells in place while there is no code.
    const QString text = m_code ? m_code->code : u"------"_s;
    QStringList result;
    for (const QChar character : text)
        result.append(QString(character));
    return result;
}

QString MenuBarSocialCodeCardModel::digitsAccessibleName() const
{
    return u"partner 6-digit code "_s + (m_code ? m_code->code : u"unavailable"_s);
}

QString MenuBarSocialCodeCardModel::copySymbol() const
{
    return m_showsCopiedConfirmation ? u"checkmark"_s : u"doc.on.doc"_s;
}

QString MenuBarSocialCodeCardModel::copyAccessibleName() const
{
    return m_showsCopiedConfirmation ? u"Partner code copied"_s : u"Copy partner code"_s;
}

void MenuBarSocialCodeCardModel::takeCode()
{
    const QuorvaneSocialDashboard *dashboard = m_model ? m_model->dashboard() : nullptr;
    std::optional<QuorvanePartnerCode> code = dashboard ? dashboard->partnerCode : std::nullopt;
    const std::optional<Date> receivedAt = m_model ? m_model->dashboardReceivedAt() : std::nullopt;
    const bool codeChanges = code != m_code;
    m_code = std::move(code);
    // The arrival time is replaced even when the code is the same, since the countdown is measured
    // from it. Both fields are set before codeChanged, so listeners read a matching pair.
    m_receivedAt = receivedAt;
    if (codeChanges)
        Q_EMIT codeChanged();
    tick();
}

void MenuBarSocialCodeCardModel::tick()
{
    // takeCode() can call this between two ticks; cancelling first keeps a single chain of timers
    // running.
    m_tick.cancel();
    if (!m_code || !m_receivedAt) {
        setRemainingFraction(0.0);
        return;
    }
    const Date now = m_model->clock().now();
    setRemainingFraction(m_code->remainingFraction(now, *m_receivedAt));
    // The fraction is published before this test, so the last tick still shows the final value.
    // After that the timer rests until takeCode() runs again.
    if (m_code->remainingSeconds(now, *m_receivedAt) > 0)
        m_tick = m_scheduler.runAfter(1.0, [this] { tick(); });
}

void MenuBarSocialCodeCardModel::copy()
{
    assertMainThread();
    if (!m_code)
        return;
    auto data = std::make_unique<QMimeData>();
    data->setText(m_code->code);
    data->setData(QString::fromLatin1(secretHintFormat), QByteArrayLiteral("secret"));
    // The clipboard takes ownership of the data, hence release().
    QGuiApplication::clipboard()->setMimeData(data.release());
    // A copy while the confirmation shows keeps the end the first copy set.
    if (m_showsCopiedConfirmation)
        return;
    setShowsCopiedConfirmation(true);
    m_confirmationEnd = m_scheduler.runAfter(copiedConfirmationDuration, [this] { setShowsCopiedConfirmation(false); });
}

void MenuBarSocialCodeCardModel::setShowsCopiedConfirmation(bool shows)
{
    if (shows == m_showsCopiedConfirmation)
        return;
    m_showsCopiedConfirmation = shows;
    Q_EMIT copiedChanged();
}

void MenuBarSocialCodeCardModel::setRemainingFraction(double fraction)
{
    if (fraction == m_remainingFraction)
        return;
    m_remainingFraction = fraction;
    Q_EMIT remainingFractionChanged();
}

} // namespace quorvane
