/*
 * Derives the two markers from the running process: the version from the bundle's dictionary, the
 * fingerprint from the executable's path and GNU build-id. The build-id is read from the program
 * headers mapped in memory, not from the file on disk, so it describes the running code even after
 * the file is replaced.
 */
#include "installation-identity.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <elf.h>
#include <link.h>

#include <cstring>

using namespace Qt::StringLiterals;

namespace quorvane {

namespace {

bool isInBuildTree(const QString &executablePath)
{
    // Climbs from the executable's folder to the root, where cdUp fails and ends the loop.
    QDir folder = QFileInfo(executablePath).absoluteDir();
    while (true) {
        if (folder.exists(u"CMakeCache.txt"_s))
            return true;
        if (!folder.cdUp())
            return false;
    }
}

std::optional<QByteArray> buildIDInNotes(const char *notes, std::size_t size, std::size_t alignment)
{
    // Rounds a length up to the alignment: with 4, a length of 5 becomes 8 and 4 stays 4. A note
    // at offset 0 with a 4-byte name and a 20-byte build-id then has its description at 16 and the
    // next note at 36.
    const auto aligned = [alignment](std::size_t length) { return (length + alignment - 1) / alignment * alignment; };
    std::size_t offset = 0;
    while (offset + sizeof(ElfW(Nhdr)) <= size) {
        ElfW(Nhdr) header;
        std::memcpy(&header, notes + offset, sizeof header);
        const std::size_t nameOffset = offset + sizeof header;
        const std::size_t descriptionOffset = nameOffset + aligned(header.n_namesz);
        const std::size_t next = descriptionOffset + aligned(header.n_descsz);
        // A note whose lengths run past the segment ends the search before its name or description
        // is read.
        if (next > size || descriptionOffset + header.n_descsz > size)
            return std::nullopt;
        // The name length of 4 counts the terminating null, which the comparison covers too.
        if (header.n_type == NT_GNU_BUILD_ID && header.n_namesz == 4 && std::memcmp(notes + nameOffset, "GNU", 4) == 0
            && header.n_descsz > 0) {
            return QByteArray(notes + descriptionOffset, static_cast<qsizetype>(header.n_descsz));
        }
        offset = next;
    }
    return std::nullopt;
}

int findMainProgramBuildID(dl_phdr_info *info, std::size_t, void *result)
{
    auto &buildID = *static_cast<std::optional<QByteArray> *>(result);
    for (ElfW(Half) index = 0; index < info->dlpi_phnum && !buildID; ++index) {
        const ElfW(Phdr) &segment = info->dlpi_phdr[index];
        if (segment.p_type != PT_NOTE)
            continue;
        // Segment addresses are relative to the load address, which is zero for an executable
        // linked at a fixed position.
        const auto *notes = reinterpret_cast<const char *>(info->dlpi_addr + segment.p_vaddr);
        buildID = buildIDInNotes(notes, segment.p_memsz, segment.p_align == 8 ? 8 : 4);
    }
    // The main program is always reported first; the libraries' build-ids say nothing about the app.
    return 1;
}

QString runningExecutablePath()
{
    // Qt knows the path only once an application object exists; before that, the kernel's link to
    // the running program is resolved.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    return QFileInfo(u"/proc/self/exe"_s).canonicalFilePath();
}

} // namespace

InstallationIdentity InstallationIdentity::current()
{
    return {bundleVersion(QuorvaneBundle::main()),
        installationFingerprint(runningExecutablePath(), runningExecutableBuildID())};
}

QString bundleVersion(const QuorvaneBundle &bundle)
{
    const QVariant version = bundle.infoDictionary.value(u"CFBundleVersion"_s);
    // A version stored as a number is not converted: it gives "unknown", as a missing one does.
    if (version.typeId() == QMetaType::QString)
        return version.toString();
    return u"unknown"_s;
}

QString installationFingerprint(const QString &executablePath, const std::optional<QByteArray> &buildID)
{
    if (isInBuildTree(executablePath))
        return u"development"_s;
    const QString path = QFileInfo(executablePath).absoluteFilePath();
    if (!buildID)
        return path;
    // Path "/opt/app" with the bytes 1f and a0 gives "/opt/app#1fa0".
    return path + u"#"_s + QString::fromLatin1(buildID->toHex());
}

std::optional<QByteArray> runningExecutableBuildID()
{
    std::optional<QByteArray> buildID;
    dl_iterate_phdr(findMainProgramBuildID, &buildID);
    return buildID;
}

} // namespace quorvane
