#pragma once

#include "web-api/service/local-web-service.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQmlIntegration>

namespace quorvane {

/// The popup's one line about the local web service: why blocked tabs cannot show their page and what to do,
/// shown only while the service could not be brought up. Without a service to watch it never shows.
class MenuBarWebServiceLineModel final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by the popup's view model")
    Q_PROPERTY(QString text READ text NOTIFY textChanged FINAL)
    Q_PROPERTY(bool isShown READ isShown NOTIFY textChanged FINAL)
    Q_PROPERTY(double horizontalPadding READ horizontalPadding CONSTANT FINAL)
    Q_PROPERTY(double verticalPadding READ verticalPadding CONSTANT FINAL)
    Q_PROPERTY(int fontSize READ fontSize CONSTANT FINAL)
    /// The opacity of the destructive colour behind the text.
    Q_PROPERTY(double tintOpacity READ tintOpacity CONSTANT FINAL)
public:
    explicit MenuBarWebServiceLineModel(LocalWebService *service, QObject *parent = nullptr);

    [[nodiscard]] QString text() const { return m_service ? m_service->problemText() : QString(); }
    [[nodiscard]] bool isShown() const { return !text().isEmpty(); }
    [[nodiscard]] static double horizontalPadding() { return 16; }
    [[nodiscard]] static double verticalPadding() { return 8; }
    [[nodiscard]] static int fontSize() { return 12; }
    [[nodiscard]] static double tintOpacity() { return 0.16; }

Q_SIGNALS:
    void textChanged();

private:
    QPointer<LocalWebService> m_service;
};

} // namespace quorvane
