#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QtQmlIntegration>

namespace quorvane {

/// The stepper walks positions in a fixed list of allowed values, not the numbers themselves.
namespace MenuBarStepperPill {

/// The index of the option nearest to `value` (the earliest of equally near ones); 0 with fewer than two options.
[[nodiscard]] int position(const QList<int> &options, int value);
/// What the pill shows: the label when there is one; the allowance label for "minutes"; a suffix holding a colon
/// alone; else the number, a blank and the suffix.
[[nodiscard]] QString valueText(int value, const QString &suffix, const QString &valueLabel);

} // namespace MenuBarStepperPill

/// The stepper of one labelled value for QML: set the options, value, suffix and optional label; the steps answer
/// the value to write, only ever one of the options.
class MenuBarStepperPillModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<int> options MEMBER m_options NOTIFY stepperChanged FINAL)
    Q_PROPERTY(int value MEMBER m_value NOTIFY stepperChanged FINAL)
    Q_PROPERTY(QString suffix MEMBER m_suffix NOTIFY stepperChanged FINAL)
    Q_PROPERTY(QString valueLabel MEMBER m_valueLabel NOTIFY stepperChanged FINAL)
    Q_PROPERTY(QString valueText READ valueText NOTIFY stepperChanged FINAL)
    Q_PROPERTY(bool canIncrement READ canIncrement NOTIFY stepperChanged FINAL)
    Q_PROPERTY(bool canDecrement READ canDecrement NOTIFY stepperChanged FINAL)
    /// The option one step up, or the value itself when there is none.
    Q_PROPERTY(int incrementedValue READ incrementedValue NOTIFY stepperChanged FINAL)
    Q_PROPERTY(int decrementedValue READ decrementedValue NOTIFY stepperChanged FINAL)
public:
    using QObject::QObject;

    [[nodiscard]] QString valueText() const { return MenuBarStepperPill::valueText(m_value, m_suffix, m_valueLabel); }
    [[nodiscard]] bool canIncrement() const;
    [[nodiscard]] bool canDecrement() const;
    [[nodiscard]] int incrementedValue() const;
    [[nodiscard]] int decrementedValue() const;

Q_SIGNALS:
    void stepperChanged();

private:
    [[nodiscard]] int valueAt(int position) const;

    QList<int> m_options;
    int m_value = 0;
    QString m_suffix;
    QString m_valueLabel;
};

} // namespace quorvane
