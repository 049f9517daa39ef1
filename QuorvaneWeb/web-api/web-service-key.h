#pragma once

#include "foundation/error.h"

#include <QByteArray>
#include <QString>

namespace quorvane {

/// The service's key file could not be read, is not a key of this service, or could not be made.
class WebServiceKeyError final : public Error {
public:
    enum class Case { Unreadable, Damaged, Unwritable };

    WebServiceKeyError(Case errorCase, QString filePath, QString detail);

    [[nodiscard]] Case errorCase() const { return m_case; }
    [[nodiscard]] QString code() const override;
    [[nodiscard]] QString message() const override;

private:
    Case m_case;
    QString m_filePath;
    QString m_detail;
};

/// The secret key of the service's keyed digests (HMAC-SHA-256), 32 random bytes kept in a file of their own beside
/// the database, owner-only, so that the database alone gives no code back. The file holds one line naming its
/// form and one of 64 hexadecimal digits; anything else is damaged and is never replaced here.
class WebServiceKey {
public:
    static constexpr char fileName[] = "quorvane-web.key";
    static constexpr int keyBytes = 32;

    struct Opened;

    /// Reads the key at `filePath`, or makes a new one there when no file exists. A file that cannot be read or is
    /// not a key throws `WebServiceKeyError` and is left as it is.
    [[nodiscard]] static Opened open(const QString &filePath);
    /// A key of the given bytes, for tests.
    explicit WebServiceKey(QByteArray bytes);

    /// "hmac-sha256:" followed by the lower-case hexadecimal HMAC-SHA-256 of the text's UTF-8.
    [[nodiscard]] QString digest(QStringView text) const;
    /// Whether `kept` is this key's `digest` of `text`, compared in constant time.
    [[nodiscard]] bool matches(QStringView kept, QStringView text) const;
    /// `length` decimal digits drawn from the HMAC-SHA-256 of `seed`: the same seed gives the same digits under this
    /// key, and without the key they cannot be told.
    [[nodiscard]] QString digits(QStringView seed, int length) const;

private:
    [[nodiscard]] QByteArray mac(QStringView text) const;

    QByteArray m_bytes;
};

struct WebServiceKey::Opened {
    WebServiceKey key;
    /// No file was there: the key was made now.
    bool isNew = false;
};

} // namespace quorvane
