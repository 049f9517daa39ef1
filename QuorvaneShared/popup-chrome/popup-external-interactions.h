#pragma once

#include <QObject>
#include <QtQmlIntegration>

namespace quorvane {

/// Counts the popup's interface that is shown over the panel (a menu, a share picker): while the count is above
/// zero the panel neither closes on outside clicks or deactivation nor handles Escape, which goes to that interface.
class PopupExternalInteractions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the popup panel")
    Q_PROPERTY(int externalInteractionCount READ externalInteractionCount NOTIFY externalInteractionCountChanged FINAL)
public:
    explicit PopupExternalInteractions(QObject *parent = nullptr);

    [[nodiscard]] int externalInteractionCount() const { return m_externalInteractionCount; }
    /// Interface of the popup appeared over the panel.
    Q_INVOKABLE void beginExternalInteraction();
    /// That interface went away; the count never drops below 0.
    Q_INVOKABLE void endExternalInteraction();
    /// Every close forgets interface that is still counted.
    void resetExternalInteractions();

Q_SIGNALS:
    void externalInteractionCountChanged();

private:
    void setExternalInteractionCount(int count);

    int m_externalInteractionCount = 0;
};

} // namespace quorvane
