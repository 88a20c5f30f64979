// SPDX-License-Identifier: GPL-2.0-or-later
#include "QuenbyTestSupport.h"

#include "doors/GameInfo.h"
#include "support/Settings.h"

#include <QFile>

DoorRomBuilder::DoorRomBuilder(const QByteArray& gameCode, qint32 tableOffset, qint32 size, int revision)
    : RomBuilder(size)
    , table(tableOffset)
{
    // The header is written first, with the revision as its version byte. Only a game the lookup
    // knows gets the table pointer at each of its pointer sites.
    GameCode(gameCode, "POKEMON TEST", quint8(revision));
    if (const GameInfo* game = FindGame(QString::fromLatin1(gameCode), revision))
        for (qint32 site : game->PointerSites)
            Pointer(site, tableOffset);
}

DoorRomBuilder& DoorRomBuilder::Door(int index, const DoorRecord& door)
{
    // Entry index sits at table + DoorRecordSize * index, and the image grows if that lies past
    // its end.
    Bytes(table + DoorRecordSize * index, door.ToBytes());
    return *this;
}

DoorRomBuilder& DoorRomBuilder::Doors(int count)
{
    // Door i gets tile 0x200 + i, a type alternating 0/1, graphics 0x300 apart from 0x1000 and a
    // palette 8 apart from 0x800. Door 2 is tile 0x202, type 0, graphics 0x1600, palette 0x810.
    for (int i = 0; i < count; ++i)
        Door(i, MakeDoor(quint16(0x200 + i), quint16(i % 2), 0x1000 + 0x300 * i, 0x800 + 8 * i));
    return *this;
}

DoorRomBuilder& DoorRomBuilder::EndAfter(int count)
{
    // The entry at index count is zeroed, which ends the table right after door count - 1.
    Fill(table + DoorRecordSize * count, DoorRecordSize, '\0');
    return *this;
}

DoorRecord DoorRomBuilder::MakeDoor(quint16 tile, quint16 type, qint64 graphicsOffset, qint64 paletteOffset)
{
    return DoorRecord { tile, type, OffsetToPointer(graphicsOffset), OffsetToPointer(paletteOffset) };
}

QString WriteRom(const RomBuilder& rom, const QTemporaryDir& dir, const QString& name)
{
    return rom.WriteTo(dir.filePath(name));
}

// The current chooser is saved before this one is installed, and the destructor puts it back, so
// nested instances unwind in reverse order.
ScriptedFileDialogs::ScriptedFileDialogs()
    : previous(FileDialogChooser())
{
    SetFileDialogChooser(this);
}

ScriptedFileDialogs::~ScriptedFileDialogs()
{
    SetFileDialogChooser(previous);
}

std::optional<FileDialogChoice> ScriptedFileDialogs::Choose(const FileDialogRequest& request)
{
    // Every request is recorded, even once the queue is empty. From then on each request is
    // answered as a cancel.
    Requests << request;
    if (Answers.isEmpty())
        return std::nullopt;
    return Answers.takeFirst();
}

TemporarySettingsFile::TemporarySettingsFile()
{
    // dir is constructed before the body runs, so Path() already names a file in the fresh folder.
    SetSettingsFilePath(Path());
}

TemporarySettingsFile::~TemporarySettingsFile()
{
    SetSettingsFilePath({});
}

QString TemporarySettingsFile::Path() const
{
    return dir.filePath(QStringLiteral("Settings.ini"));
}

QByteArray TemporarySettingsFile::Contents() const
{
    QFile file(Path());
    // A missing or unreadable file gives an empty array rather than an error.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
