#pragma once

#include <QString>

#include <string>

namespace quorvane {

/// The service's own files (pages, stylesheet, scripts), built into the program.
namespace WebAssets {

/// The file's bytes; empty when there is no such file.
[[nodiscard]] std::string file(QStringView name);
/// By the name's ending.
[[nodiscard]] std::string contentType(QStringView name);

} // namespace WebAssets

} // namespace quorvane
