#pragma once

#include "settings/settings-account-avatar-loader.h"

#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQmlIntegration>

namespace quorvane {

/// Draws the loaded account picture scaled to fill a circle; draws nothing while there is none.
class SettingsAccountAvatarItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quorvane::SettingsAccountAvatarLoader *loader READ loader WRITE setLoader NOTIFY loaderChanged FINAL)
public:
    explicit SettingsAccountAvatarItem(QQuickItem *parent = nullptr);

    [[nodiscard]] SettingsAccountAvatarLoader *loader() const { return m_loader; }
    void setLoader(SettingsAccountAvatarLoader *loader);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void loaderChanged();

private:
    QPointer<SettingsAccountAvatarLoader> m_loader;
    QMetaObject::Connection m_imageConnection;
};

} // namespace quorvane
