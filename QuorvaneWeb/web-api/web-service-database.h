#pragma once

#include "foundation/date.h"
#include "foundation/error.h"

#include <QString>

#include <memory>
#include <mutex>
#include <optional>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace quorvane {

/// The service's database could not be opened, is not one of ours, or failed a statement.
class WebServiceDatabaseError final : public Error {
public:
    enum class Case { Unavailable, Corrupt, NewerSchema, StatementFailed };

    WebServiceDatabaseError(Case errorCase, QString detail);

    [[nodiscard]] Case errorCase() const { return m_case; }
    [[nodiscard]] QString code() const override;
    [[nodiscard]] QString message() const override;

private:
    Case m_case;
    QString m_detail;
};

/// The SQLite file that holds everything the service knows, over one connection. All work runs in
/// `transaction`, which holds the connection's lock, so requests answered on different threads never interleave.
/// Every value reaches SQL as a bound parameter.
class WebServiceDatabase {
public:
    /// One prepared statement. Parameters are numbered from 1, columns from 0.
    class Statement {
    public:
        Statement &bind(int index, const QString &text);
        Statement &bind(int index, qint64 number);
        Statement &bind(int index, Date date);
        Statement &bind(int index, std::nullopt_t);
        template <class T> Statement &bind(int index, const std::optional<T> &value)
        {
            return value ? bind(index, *value) : bind(index, std::nullopt);
        }

        /// The highest parameter number the statement uses.
        [[nodiscard]] int parameterCount() const;

        /// True while a row is ready to be read.
        [[nodiscard]] bool step();
        /// Runs a statement that returns no rows.
        void run();

        [[nodiscard]] bool isNull(int column) const;
        [[nodiscard]] QString text(int column) const;
        [[nodiscard]] std::optional<QString> optionalText(int column) const;
        [[nodiscard]] qint64 integer(int column) const;
        [[nodiscard]] std::optional<qint64> optionalInteger(int column) const;
        [[nodiscard]] Date date(int column) const;
        [[nodiscard]] std::optional<Date> optionalDate(int column) const;

    private:
        friend class WebServiceDatabase;
        struct Finalizer {
            void operator()(sqlite3_stmt *statement) const;
        };
        Statement(sqlite3 *connection, sqlite3_stmt *statement);
        void check(int result) const;

        sqlite3 *m_connection;
        std::unique_ptr<sqlite3_stmt, Finalizer> m_statement;
    };

    /// Opens the file, creating it (and its folder) owner-only when missing, and brings the schema up to date. A
    /// file that is not a sound database of this service is left untouched and fails with `Corrupt` or
    /// `NewerSchema`.
    explicit WebServiceDatabase(QString filePath);
    ~WebServiceDatabase();
    WebServiceDatabase(const WebServiceDatabase &) = delete;
    WebServiceDatabase &operator=(const WebServiceDatabase &) = delete;

    [[nodiscard]] const QString &filePath() const { return m_filePath; }

    /// Runs `work(database)` as one transaction: committed when it returns, rolled back when it throws.
    template <class Work> auto transaction(Work &&work)
    {
        const std::scoped_lock lock(m_mutex);
        execute("BEGIN IMMEDIATE");
        try {
            if constexpr (std::is_void_v<decltype(work(*this))>) {
                work(*this);
                execute("COMMIT");
            } else {
                auto result = work(*this);
                execute("COMMIT");
                return result;
            }
        } catch (...) {
            rollback();
            throw;
        }
    }

    /// Only inside `transaction`.
    [[nodiscard]] Statement prepare(std::string_view sql);
    /// Prepares `sql` and binds `values` to its parameters 1, 2, …
    template <class... Values> [[nodiscard]] Statement query(std::string_view sql, const Values &...values)
    {
        Statement statement = prepare(sql);
        int index = 0;
        (statement.bind(++index, values), ...);
        return statement;
    }
    /// Rows changed by the last statement that ran.
    [[nodiscard]] qint64 changes() const;

private:
    struct ConnectionCloser {
        void operator()(sqlite3 *connection) const;
    };

    void prepareFile();
    void open();
    void checkIntegrity();
    void migrate();
    void upgradeFirstSchema();
    void upgradeToKeyedCodes();
    void execute(std::string_view sql);
    void rollback() noexcept;

    QString m_filePath;
    std::mutex m_mutex;
    std::unique_ptr<sqlite3, ConnectionCloser> m_connection;
};

} // namespace quorvane
