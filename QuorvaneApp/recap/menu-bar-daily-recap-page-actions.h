#pragma once

#include "recap/menu-bar-daily-recap-reveal.h"
#include "recap/menu-bar-daily-recap-staged-motion.h"

#include <QObject>
#include <QString>
#include <QtQmlIntegration>

namespace quorvane {

/// The action area that both recap pages share: "Skip" while the page's reveal runs, then the learn-more link and
/// "Continue", each taking input only while shown. The page decides when each appears. Main thread only.
class MenuBarDailyRecapPageActions final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by a recap page")
    Q_PROPERTY(quorvane::MenuBarDailyRecapReveal primary READ primary NOTIFY revealChanged FINAL)
    Q_PROPERTY(quorvane::MenuBarDailyRecapReveal secondary READ secondary NOTIFY revealChanged FINAL)
    Q_PROPERTY(quorvane::MenuBarDailyRecapReveal skipReveal READ skipReveal NOTIFY revealChanged FINAL)
    Q_PROPERTY(QString skipTitle READ skipTitle CONSTANT FINAL)
    Q_PROPERTY(QString continueTitle READ continueTitle CONSTANT FINAL)
    Q_PROPERTY(QString learnMoreTitle READ learnMoreTitle CONSTANT FINAL)
public:
    enum class Action { Primary, Secondary, Skip };

    MenuBarDailyRecapPageActions(QString learnMoreTitle, QObject *parent = nullptr);

    [[nodiscard]] MenuBarDailyRecapReveal primary() const { return m_primary; }
    [[nodiscard]] MenuBarDailyRecapReveal secondary() const { return m_secondary; }
    [[nodiscard]] MenuBarDailyRecapReveal skipReveal() const { return m_skip; }
    [[nodiscard]] QString skipTitle() const;
    [[nodiscard]] QString continueTitle() const;
    [[nodiscard]] QString learnMoreTitle() const { return m_learnMoreTitle; }

    void setReveal(Action action, MenuBarDailyRecapReveal reveal);
    /// "Continue" 0.12 s after the stage before, the learn-more link 0.12 s after that: how every reveal ends.
    [[nodiscard]] QList<MenuBarDailyRecapStagedMotion::Stage> revealStages();

    Q_INVOKABLE void skip();
    Q_INVOKABLE void continueRecap();
    Q_INVOKABLE void learnMore();

Q_SIGNALS:
    void revealChanged();
    void skipRequested();
    void continueRequested();
    void learnMoreRequested();

private:
    QString m_learnMoreTitle;
    MenuBarDailyRecapReveal m_primary;
    MenuBarDailyRecapReveal m_secondary;
    MenuBarDailyRecapReveal m_skip;
};

} // namespace quorvane
