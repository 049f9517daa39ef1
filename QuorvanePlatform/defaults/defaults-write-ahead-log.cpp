#include "defaults-write-ahead-log.h"

#include <QFile>
#include <QtEndian>

#include <array>
#include <cstdint>

using namespace Qt::StringLiterals;

namespace quorvane::detail {

namespace {

// The layout SQLite documents for its write-ahead log: a 32-byte header, then frames of a 24-byte header and one
// page each. Every number is big-endian; the checksums run over 32-bit words in the order the magic number names.
constexpr qint64 logHeaderSize = 32;
constexpr qint64 frameHeaderSize = 24;
constexpr quint32 magicLittleEndianWords = 0x377f0682;
constexpr quint32 magicBigEndianWords = 0x377f0683;
constexpr quint32 logFormatVersion = 3007000;

struct Checksum {
    quint32 first = 0;
    quint32 second = 0;

    friend bool operator==(const Checksum &, const Checksum &) = default;
};

quint32 bigEndianAt(const QByteArray &bytes, qsizetype offset)
{
    return qFromBigEndian<quint32>(bytes.constData() + offset);
}

/// Continues `sum` over `length` bytes (a multiple of 8) at `data`.
Checksum checksum(Checksum sum, const char *data, qsizetype length, bool isBigEndianWords)
{
    for (qsizetype offset = 0; offset + 8 <= length; offset += 8) {
        const quint32 first
            = isBigEndianWords ? qFromBigEndian<quint32>(data + offset) : qFromLittleEndian<quint32>(data + offset);
        const quint32 second = isBigEndianWords ? qFromBigEndian<quint32>(data + offset + 4)
                                                : qFromLittleEndian<quint32>(data + offset + 4);
        sum.first += first + sum.second;
        sum.second += second + sum.first;
    }
    return sum;
}

bool isPageSize(quint32 size)
{
    return size >= 512 && size <= 65536 && (size & (size - 1)) == 0;
}

} // namespace

std::optional<QString> writeAheadLogDamage(const QString &logPath)
{
    QFile file(logPath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray log = file.readAll();
    // A header cut short is a log whose first write a crash interrupted: nothing of it was ever committed.
    if (log.size() < logHeaderSize)
        return std::nullopt;

    const quint32 magic = bigEndianAt(log, 0);
    const quint32 pageSize = bigEndianAt(log, 8);
    const bool isBigEndianWords = magic == magicBigEndianWords;
    const bool isHeaderShapeSound = (magic == magicLittleEndianWords || magic == magicBigEndianWords)
        && bigEndianAt(log, 4) == logFormatVersion && isPageSize(pageSize);
    const Checksum headerSum {bigEndianAt(log, 24), bigEndianAt(log, 28)};
    if (!isHeaderShapeSound || checksum({}, log.constData(), 24, isBigEndianWords) != headerSum) {
        // SQLite writes and syncs the header before the first frame behind it, so frames behind a bad header are
        // committed data that would be dropped.
        if (log.size() >= logHeaderSize + frameHeaderSize)
            return u"the write-ahead log's header is damaged"_s;
        return std::nullopt;
    }

    const qint64 frameSize = frameHeaderSize + pageSize;
    const std::array<quint32, 2> salts {bigEndianAt(log, 16), bigEndianAt(log, 20)};
    Checksum sum = headerSum;
    qint64 frame = 0;
    qint64 offset = logHeaderSize;
    // The frames SQLite takes.
    for (; offset + frameSize <= log.size(); offset += frameSize, ++frame) {
        const char *header = log.constData() + offset;
        if (bigEndianAt(log, offset) == 0 || bigEndianAt(log, offset + 8) != salts[0]
            || bigEndianAt(log, offset + 12) != salts[1])
            break;
        const Checksum frameSum = checksum(
            checksum(sum, header, 8, isBigEndianWords), header + frameHeaderSize, pageSize, isBigEndianWords);
        if (frameSum != Checksum {bigEndianAt(log, offset + 16), bigEndianAt(log, offset + 20)})
            break;
        sum = frameSum;
    }
    // Past the first frame that fails, frames of an earlier round of the log carry other salts and are rightly
    // dropped. Frames of this round that end transactions are committed data that SQLite drops too; one alone may be
    // the end of the transaction a crash interrupted while it rewrote the checksums of frames it had written ahead.
    int laterCommits = 0;
    for (qint64 later = offset + frameSize; later + frameSize <= log.size(); later += frameSize) {
        if (bigEndianAt(log, later + 4) != 0 && bigEndianAt(log, later + 8) == salts[0]
            && bigEndianAt(log, later + 12) == salts[1])
            ++laterCommits;
    }
    if (laterCommits >= 2)
        return u"frame %1 of the write-ahead log is damaged"_s.arg(frame + 1);
    return std::nullopt;
}

} // namespace quorvane::detail
