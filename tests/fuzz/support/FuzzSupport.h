// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "rom/Messages.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

// A property that every input must keep. A broken one aborts, so libFuzzer
// saves the input as a crash.
[[noreturn]] void FuzzFailure(const char* file, int line, const char* condition, const QString& detail);
#define FUZZ_CHECK(condition, detail)                                                                        \
    do {                                                                                                     \
        if (!(condition))                                                                                    \
            FuzzFailure(__FILE__, __LINE__, #condition, detail);                                             \
    } while (false)

QByteArray FuzzBytes(const uint8_t* data, size_t size);
// The little-endian word at `at`, 0 past the end: the words fuzzed images name their tables by.
quint32 FuzzWordAt(const QByteArray& bytes, qsizetype at);
bool SameBytes(QByteArrayView a, QByteArrayView b);
// Positions where two images of equal size differ, found block by block with
// memcmp (a byte loop over 16 MiB is slow under the fuzzer's instrumentation).
QList<qsizetype> Differences(QByteArrayView a, QByteArrayView b);
// Where two images first differ, for a failure message.
QString FirstDifference(QByteArrayView a, QByteArrayView b);

class TRom;

// Opens image in rom as Load Rom would (game detection included), and the
// bytes of the open ROM as they are now.
void OpenImage(TRom& rom, const QByteArray& image);
QByteArrayView RomBytes(const TRom& rom);

// Called once from LLVMFuzzerInitialize: a QGuiApplication on the offscreen
// platform (image formats, fonts), and Qt's warnings silenced.
void InitFuzzedQt(int* argc, char*** argv);

// Records ShowInfo/ShowError while alive instead of printing them.
class FuzzMessages {
public:
    FuzzMessages();
    ~FuzzMessages();
    FuzzMessages(const FuzzMessages&) = delete;
    FuzzMessages& operator=(const FuzzMessages&) = delete;

    QList<QPair<MessageKind, QString>> Messages;
    int Errors() const;

private:
    MessageSink previous;
};

// Files for the APIs that read or write by name. One folder per process, the
// same names each run, so the fuzzer never fills the disk.
class FuzzFiles {
public:
    QString Write(const QString& name, const QByteArray& bytes);
    QString Path(const QString& name) const;
    static QByteArray Read(const QString& path);

private:
    QTemporaryDir dir;
};
