#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <QtQmlIntegration>

namespace quorvane {

/// The example names under the control's name field.
class ControlNameSuggestions final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString leadIn READ leadIn CONSTANT FINAL)
    Q_PROPERTY(QStringList suggestions READ suggestions CONSTANT FINAL)
    Q_PROPERTY(QString closing READ closing CONSTANT FINAL)
public:
    explicit ControlNameSuggestions(QObject *parent = nullptr);

    [[nodiscard]] static QString leadIn();
    /// "Social media fast", "Distraction-free mornings", "Weekend detox", "No takeout on weekdays".
    [[nodiscard]] static QStringList suggestions();
    [[nodiscard]] static QString closing();
    /// An example as its button reads: the name and a comma.
    Q_INVOKABLE [[nodiscard]] static QString buttonTitle(const QString &suggestion);
};

} // namespace quorvane
