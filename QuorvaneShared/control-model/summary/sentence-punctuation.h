#pragma once

#include <QChar>
#include <QString>

namespace quorvane {

/// Closes a phrase with `mark` ("," or ".") unless it already ends with that mark, "." or ","; an empty phrase
/// becomes the mark alone.
[[nodiscard]] QString appendingSentencePunctuation(QChar mark, const QString &text);

} // namespace quorvane
