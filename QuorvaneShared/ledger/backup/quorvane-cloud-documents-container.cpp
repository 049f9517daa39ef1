/*
 * Resolves the folder for backup files from three sources in order: the environment variable, the
 * configured setting, then a fixed place under the user's data directory. The first source that is
 * not empty decides: if its folder fails the check, the answer is none and no later source is
 * tried. Nothing here creates a folder.
 */
#include "quorvane-cloud-documents-container.h"

#include "ledger-logging.h"

#include "foundation/logging.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

std::optional<QString> chosenDirectory(const QString &path, const char *source)
{
    const QFileInfo info(path);
    if (!info.isAbsolute() || !info.isDir()) {
        logWarning(lcLedger(), "cloud_documents_missing", {{"source", source}});
        return std::nullopt;
    }
    return QDir::cleanPath(info.absoluteFilePath());
}

} // namespace

std::optional<QString> QuorvaneCloudDocumentsContainer::directory(const std::optional<QString> &configuredDirectory)
{
    if (const QString fromEnvironment = qEnvironmentVariable(environmentVariable); !fromEnvironment.isEmpty())
        return chosenDirectory(fromEnvironment, "environment");
    if (configuredDirectory && !configuredDirectory->isEmpty())
        return chosenDirectory(*configuredDirectory, "setting");
    const QString dataDirectory = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dataDirectory.isEmpty())
        return std::nullopt;
    // Unlike a chosen folder, the default is returned without an existence check, because before
    // the first write it may not be there yet.
    return QDir::cleanPath(dataDirectory + u"/quorvane/cloud-documents"_s);
}

std::optional<QString> QuorvaneCloudDocumentsContainer::documentsDirectory(
    const std::optional<QString> &configuredDirectory)
{
    const auto container = directory(configuredDirectory);
    if (!container)
        return std::nullopt;
    return *container + u"/Documents"_s;
}

} // namespace quorvane
