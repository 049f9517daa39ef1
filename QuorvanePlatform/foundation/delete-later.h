#pragma once

#include <QObject>

namespace quorvane {

/// The deleter of a `std::unique_ptr` to a Qt object that may still have events or signals in flight (a network
/// reply, a keychain job): it deletes the object from the event loop, never in the middle of one of its own signals.
struct DeleteLater {
    void operator()(QObject *object) const
    {
        if (object)
            object->deleteLater();
    }
};

} // namespace quorvane
