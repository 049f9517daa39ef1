// The floor of the figures after a window was shown: a bare tray icon whose click shows a small QML window and
// whose next click hides it again, as a tray popup does.
#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSystemTrayIcon>

#include <memory>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QPixmap pixmap(22, 22);
    pixmap.fill(Qt::darkGreen);
    QSystemTrayIcon tray {QIcon(pixmap)};

    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    QObject::connect(&tray, &QSystemTrayIcon::activated, &application, [&] {
        if (!window) {
            engine = std::make_unique<QQmlEngine>();
            QQmlComponent component(engine.get());
            component.setData(R"(
                import QtQuick
                import QtQuick.Controls
                Window {
                    width: 446; height: 600; flags: Qt.Tool | Qt.FramelessWindowHint
                    Column {
                        anchors.centerIn: parent
                        Text { text: "Floor" }
                        Button { text: "Button" }
                    }
                }
            )"_ba,
                QUrl(u"floor.qml"_s));
            window.reset(qobject_cast<QQuickWindow *>(component.create()));
            if (!window)
                qFatal("%s", qPrintable(component.errorString()));
        }
        window->setVisible(!window->isVisible());
    });
    tray.show();
    return QApplication::exec();
}
