#pragma once

#include "browser-monitoring/automation/browser-automation-error.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace quorvane::testing {

/// Runs the event loop until `condition` holds. The real-time limit only turns a hang into a failure.
inline bool runEventLoopUntil(const std::function<bool()> &condition)
{
    const QDeadlineTimer limit(20000);
    while (!condition()) {
        if (limit.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    }
    return true;
}

namespace detail {

template <class T> struct CapturedOutcome {
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
    std::exception_ptr error;
    bool isDone = false;
};

template <class T> QCoro::Task<> capture(QCoro::Task<T> task, std::shared_ptr<CapturedOutcome<T>> outcome)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await task;
            outcome->value = true;
        } else {
            T value = co_await task;
            outcome->value = std::move(value);
        }
    } catch (...) {
        outcome->error = std::current_exception();
    }
    outcome->isDone = true;
}

} // namespace detail

/// The task's result once it is done; its exception is rethrown. (`QCoro::waitFor` never returns for a task that
/// has already failed.)
template <class T> T resultOf(QCoro::Task<T> task)
{
    auto outcome = std::make_shared<detail::CapturedOutcome<T>>();
    auto runner = detail::capture(std::move(task), outcome);
    if (!runEventLoopUntil([&outcome] { return outcome->isDone; }))
        throw std::runtime_error("the task did not finish");
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*outcome->value);
}

/// The `BrowserAutomationError` the task fails with; a failure of the test when it fails otherwise or not at all.
template <class T> std::optional<BrowserAutomationError> automationErrorOf(QCoro::Task<T> task)
{
    try {
        if constexpr (std::is_void_v<T>)
            resultOf(std::move(task));
        else
            (void)resultOf(std::move(task));
    } catch (const BrowserAutomationError &error) {
        return error;
    }
    ADD_FAILURE() << "expected a browser automation error";
    return std::nullopt;
}

} // namespace quorvane::testing

namespace quorvane {

inline void PrintTo(const BrowserAutomationError &error, std::ostream *out)
{
    *out << error.code().toStdString() << " \"" << error.text().toStdString() << "\"";
    if (error.number())
        *out << " " << *error.number();
    if (!error.expectedURL().isEmpty())
        *out << " " << error.expectedURL().toString().toStdString();
}

} // namespace quorvane
