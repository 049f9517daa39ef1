#pragma once

namespace quorvane {

/// Whether the application starts when the user logs in.
enum class LoginItemStatus {
    /// The application is not registered as a login item.
    NotRegistered,
    Enabled,
    /// Registered, but the system waits for the user to allow it.
    RequiresApproval,
    /// The application to register cannot be found.
    NotFound
};

/// The application's own login item.
class LoginItemService {
public:
    virtual ~LoginItemService() = default;

    [[nodiscard]] virtual LoginItemStatus status() const = 0;
    /// Throws `LoginItemError`; the earlier state stays on failure.
    virtual void registerItem() = 0;
    /// Throws `LoginItemError`; unregistering an item that is not registered does nothing.
    virtual void unregisterItem() = 0;
};

} // namespace quorvane
