#pragma once

#include <QList>
#include <QString>

// The games Quenby accepts, with where each keeps its door table pointer.
struct GameInfo {
    QString GameCode; // the 4 characters at 0xAC
    QString Name; // shown in the main window ("Pokémon Fire Red")
    QList<qint32> PointerSites; // file offsets of the words holding the table pointer; the first is read
    int LastNavigatorFrame; // highest tile number the navigator may reach
    // Where the game's own data ends and its free space (0xFF) begins, rounded
    // up; searches for a free place start here.
    qint64 FreeSpaceStart;

    qint32 FirstPointerSite() const { return PointerSites.front(); }
};

inline constexpr qint64 GameCodeOffset = 0xAC;
inline constexpr const char* UnsupportedRomMessage = "Error - Your ROM is unsupported";

const QList<GameInfo>& SupportedGames();

// The row whose code equals gameCode exactly (case-sensitive), or nullptr.
const GameInfo* FindGame(const QString& gameCode);

// 11 for codes beginning "BPR" or "BPG", 23 for all others.
int LastNavigatorFrameFor(const QString& gameCode);
