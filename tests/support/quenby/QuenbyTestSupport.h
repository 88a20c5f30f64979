// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "RomBuilder.h"
#include "doors/DoorRecord.h"
#include "support/CommonDialog.h"

#include <QList>
#include <QTemporaryDir>
#include <optional>

// A ROM image of one game with its door table pointer at every site the game
// keeps it (for the versions Quenby lists: code and revision), and entries
// written where asked. Other codes get only the header, as a refused game would have.
class DoorRomBuilder : public RomBuilder {
public:
    static constexpr qint32 DefaultTable = 0x90000;
    static constexpr qint32 DefaultSize = 0xA0000;

    explicit DoorRomBuilder(const QByteArray& gameCode, qint32 tableOffset = DefaultTable,
        qint32 size = DefaultSize, int revision = 0);

    qint32 Table() const { return table; }
    DoorRomBuilder& Door(int index, const DoorRecord& door);
    // Writes count entries, each with its own tile number and pointers inside the image.
    DoorRomBuilder& Doors(int count);
    // A 12-byte all-zero entry after the last door, as the games end their table.
    DoorRomBuilder& EndAfter(int count);

    static DoorRecord MakeDoor(quint16 tile, quint16 type, qint64 graphicsOffset, qint64 paletteOffset);

private:
    qint32 table;
};

// Writes the builder's image into dir and returns its path.
QString WriteRom(
    const RomBuilder& rom, const QTemporaryDir& dir, const QString& name = QStringLiteral("rom.gba"));

// Answers clsCommonDialog's questions from a queue while alive: a choice, or
// std::nullopt for cancel. Every request is recorded.
class ScriptedFileDialogs : public IFileDialogChooser {
public:
    ScriptedFileDialogs();
    ~ScriptedFileDialogs() override;
    ScriptedFileDialogs(const ScriptedFileDialogs&) = delete;
    ScriptedFileDialogs& operator=(const ScriptedFileDialogs&) = delete;

    QList<std::optional<FileDialogChoice>> Answers;
    QList<FileDialogRequest> Requests;

    std::optional<FileDialogChoice> Choose(const FileDialogRequest& request) override;

private:
    IFileDialogChooser* previous;
};

// Points the settings at a fresh Settings.ini in a temporary folder while alive.
class TemporarySettingsFile {
public:
    TemporarySettingsFile();
    ~TemporarySettingsFile();
    TemporarySettingsFile(const TemporarySettingsFile&) = delete;
    TemporarySettingsFile& operator=(const TemporarySettingsFile&) = delete;

    QString Path() const;
    // The file's text, "" when it does not exist.
    QByteArray Contents() const;

private:
    QTemporaryDir dir;
};
