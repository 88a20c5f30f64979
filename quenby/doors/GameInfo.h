// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <optional>

class RomFile;

// The door tables of Ruby and Sapphire, FireRed and LeafGreen, and Emerald
// differ in where the game's code keeps the table pointer and how many words
// hold it.
enum class GameFamily { RubySapphire, FireRedLeafGreen, Emerald };

// One version of one game (game code and revision), with where it keeps its
// door table pointer. Versions found by searching the ROM carry the sites the
// search found.
struct GameInfo {
    QString GameCode; // the 4 characters at 0xAC
    QString Name; // shown in the main window ("Pokémon Fire Red")
    QList<qint32> PointerSites; // file offsets of the words holding the table pointer; the first is read
    // Where the game's own data ends and its free space (0xFF) begins, rounded
    // up; searches for a free place start here.
    qint64 FreeSpaceStart = 0;
    int Revision = 0; // the cartridge header's byte at 0xBC
    // From the game code's first three letters, for every version listed or
    // not; the palette family, the door shapes (and so the navigator's last
    // tile) and the number of pointer sites follow from it.
    GameFamily Family = GameFamily::RubySapphire;
    // Where the unchanged game keeps its table and how many doors it lists.
    qint64 ListedDoorTable = 0;
    int ListedDoorCount = 0;
    // The sites were found in the ROM itself, not taken from the list.
    bool SitesFound = false;

    qint32 FirstPointerSite() const { return PointerSites.front(); }
    // "English", "French", …, from the game code's last letter.
    QString Language() const;
    // "Pokémon Fire Red (BPRE), revision 1, English": what the messages name.
    QString VersionText() const;
};

inline constexpr qint64 GameCodeOffset = 0xAC;
inline constexpr qint64 RevisionOffset = 0xBC;
inline constexpr const char* UnsupportedRomMessage = "Error - Your ROM is unsupported";

// Every English version and revision whose door table sites are known.
const QList<GameInfo>& SupportedGames();

// The row whose code equals gameCode exactly (case-sensitive) and whose
// revision is revision, or nullptr.
const GameInfo* FindGame(const QString& gameCode, int revision = 0);

// A version of a supported game that the list does not have (another
// language or revision): its family's name, frame limit and site count, with
// no sites yet. nullopt for codes of other games.
std::optional<GameInfo> UnlistedVersion(const QString& gameCode, int revision);

// How many words of the game's code hold the door table pointer: 5 in
// FireRed and LeafGreen, 6 in Ruby, Sapphire and Emerald.
int PointerSiteCount(GameFamily family);

int ReadRevision(const RomFile& rom);
