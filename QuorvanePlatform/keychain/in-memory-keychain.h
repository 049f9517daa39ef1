#pragma once

#include "keychain-error.h"
#include "keychain.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>
#include <utility>

namespace quorvane {

/// A keychain in memory, for tests and previews. Like a real one it answers on a later turn of the event loop,
/// so operations started together really interleave; a failure can be set to stand for a locked or absent keyring.
class InMemoryKeychain final : public Keychain {
public:
    [[nodiscard]] QCoro::Task<std::optional<QByteArray>> read(QString service, QString account) override;
    [[nodiscard]] QCoro::Task<> write(QString service, QString account, QString label, QByteArray data) override;
    [[nodiscard]] QCoro::Task<> remove(QString service, QString account) override;

    /// Every operation started from now on fails with this error, until it is cleared.
    void setFailure(std::optional<KeychainError> failure);
    /// The stored data, read without a task.
    [[nodiscard]] std::optional<QByteArray> item(const QString &service, const QString &account) const;
    void setItem(const QString &service, const QString &account, QByteArray data);
    [[nodiscard]] std::size_t itemCount() const { return m_items.size(); }
    /// Operations started so far, failed ones included.
    [[nodiscard]] int operationCount() const { return m_operationCount; }

private:
    using Address = std::pair<QString, QString>;

    std::map<Address, QByteArray> m_items;
    std::optional<KeychainError> m_failure;
    int m_operationCount = 0;
};

} // namespace quorvane
