// SPDX-License-Identifier: GPL-2.0-or-later
#include "FuzzSupport.h"

#include "rom/Rom.h"

#include <QFile>
#include <QGuiApplication>
#include <QtEndian>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

void FuzzFailure(const char* file, int line, const char* condition, const QString& detail)
{
    // The condition and detail go to stderr and are flushed before abort, which ends the process
    // at once; without the flush a buffered message could be lost with the crash.
    std::fprintf(stderr, "%s:%d: property broken: %s\n  %s\n", file, line, condition,
        detail.toLocal8Bit().constData());
    std::fflush(stderr);
    std::abort();
}

QByteArray FuzzBytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

quint32 FuzzWordAt(const QByteArray& bytes, qsizetype at)
{
    // A word needs all four bytes inside the array: with 10 bytes, at 6 reads bytes 6 to 9, while
    // at 7 or a negative at gives 0.
    return at >= 0 && at + 4 <= bytes.size() ? qFromLittleEndian<quint32>(bytes.constData() + at) : 0;
}

bool SameBytes(QByteArrayView a, QByteArrayView b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), size_t(a.size())) == 0;
}

QList<qsizetype> Differences(QByteArrayView a, QByteArrayView b)
{
    constexpr qsizetype Block = 4096;
    QList<qsizetype> found;
    // Only the common length is compared; FirstDifference rules out unequal sizes before it calls
    // here.
    const qsizetype size = std::min(a.size(), b.size());
    for (qsizetype start = 0; start < size; start += Block) {
        const qsizetype n = std::min(Block, size - start);
        // An equal block is skipped whole, so only blocks that differ are walked byte by byte;
        // with 10,000 bytes the blocks start at 0, 4096 and 8192, the last one 1,808 bytes long.
        if (std::memcmp(a.data() + start, b.data() + start, size_t(n)) == 0)
            continue;
        for (qsizetype i = start; i < start + n; ++i)
            if (a[i] != b[i])
                found.append(i);
    }
    return found;
}

QString FirstDifference(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return QStringLiteral("sizes %1 and %2").arg(a.size()).arg(b.size());
    const QList<qsizetype> differences = Differences(a, b);
    if (differences.isEmpty())
        return QStringLiteral("no difference");
    const qsizetype i = differences.front();
    // The count is of all differing bytes; the offset is hex without padding and each byte two hex
    // digits, such as "3 bytes differ, the first at 1a0: 0f / ff".
    return QStringLiteral("%1 bytes differ, the first at %2: %3 / %4")
        .arg(differences.size())
        .arg(i, 0, 16)
        .arg(quint8(a[i]), 2, 16, QLatin1Char('0'))
        .arg(quint8(b[i]), 2, 16, QLatin1Char('0'));
}

void OpenImage(TRom& rom, const QByteArray& image)
{
    rom.OpenInMemory(image);
}

QByteArrayView RomBytes(const TRom& rom)
{
    return rom.View();
}

void InitFuzzedQt(int* argc, char*** argv)
{
    // This must be set before the application is built, or Qt picks its platform from the
    // environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The empty handler drops every Qt message of every kind.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    // Kept until the process ends: destroying it after libFuzzer's exit crashes in Qt.
    static QGuiApplication* app = nullptr;
    // The static pointer makes a second call keep the first application instead of building
    // another.
    if (!app)
        app = new QGuiApplication(*argc, *argv);
}

FuzzMessages::FuzzMessages()
    : previous(SetMessageSink([this](MessageKind kind, const QString& text) {
        Messages.append({ kind, text });
    }))
{
}

FuzzMessages::~FuzzMessages()
{
    SetMessageSink(previous);
}

int FuzzMessages::Errors() const
{
    int n = 0;
    // The bool adds 0 or 1, so only messages of kind Error count.
    for (const auto& m : Messages)
        n += m.first == MessageKind::Error;
    return n;
}

QString FuzzFiles::Path(const QString& name) const
{
    return dir.filePath(name);
}

QString FuzzFiles::Write(const QString& name, const QByteArray& bytes)
{
    const QString path = Path(name);
    QFile file(path);
    // A short write fails as well as a failed open, and either aborts the run through FuzzFailure.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        FuzzFailure(__FILE__, __LINE__, "write", QStringLiteral("cannot write the fuzz file %1").arg(path));
    return path;
}

QByteArray FuzzFiles::Read(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as an empty array, the same as an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}
