#pragma once

#include "login-item-error.h"
#include "login-item-service.h"

#include <optional>

namespace quorvane {

/// A login item held in memory, for tests and previews. A set failure is thrown by the next change and leaves the
/// status as it is.
class InMemoryLoginItem final : public LoginItemService {
public:
    explicit InMemoryLoginItem(LoginItemStatus status = LoginItemStatus::NotRegistered)
        : m_status(status)
    {
    }

    [[nodiscard]] LoginItemStatus status() const override { return m_status; }
    void registerItem() override;
    void unregisterItem() override;

    void setStatus(LoginItemStatus status) { m_status = status; }
    void setFailure(std::optional<LoginItemError> failure) { m_failure = std::move(failure); }

private:
    LoginItemStatus m_status;
    std::optional<LoginItemError> m_failure;
};

} // namespace quorvane
