#pragma once

#include "quorvane-reflection-prompt.h"

#include <QList>
#include <QStringView>

#include <optional>

namespace quorvane {

/// The reflection prompts shipped with the shared module, and the stable choice of one by a key text.
namespace QuorvaneReflectionQuoteCatalog {

/// Where the shipped catalog lives among the module's resources.
[[nodiscard]] QString resourcePath();

/// The shipped prompts in file order, read once per process on first use (safe from any thread). Empty, for the
/// rest of the process, when the resource is missing, unreadable or not an array of prompts.
[[nodiscard]] const QList<QuorvaneReflectionPrompt> &prompts();

/// A catalog file as a list of prompts; empty when the file cannot be read or any element fails to decode.
[[nodiscard]] QList<QuorvaneReflectionPrompt> loadPrompts(const QString &path);

/// The shipped prompt for `key`: the same key always gives the same prompt. None when the catalog is empty, so
/// the facts-and-quotes step is shown without a prompt.
[[nodiscard]] std::optional<QuorvaneReflectionPrompt> prompt(QStringView key);
/// The same choice among `prompts`.
[[nodiscard]] std::optional<QuorvaneReflectionPrompt> prompt(
    QStringView key, const QList<QuorvaneReflectionPrompt> &prompts);

/// djb2(key) modulo `count`; 0 when `count` is 0 or less.
[[nodiscard]] qsizetype index(QStringView key, qsizetype count);

/// The djb2 hash of the text's UTF-8 bytes, wrapping modulo 2^64.
[[nodiscard]] quint64 djb2(QStringView text);

} // namespace QuorvaneReflectionQuoteCatalog

} // namespace quorvane
