#include "doors/GameInfo.h"

const QList<GameInfo>& SupportedGames()
{
    static const QList<GameInfo> games {
        { QStringLiteral("AXVE"), QStringLiteral("Pokémon Ruby"),
            { 0x586B0, 0x586DC, 0x58708, 0x58734, 0x5876C, 0x587A8 }, 23, 0x6B0000 },
        { QStringLiteral("BPRE"), QStringLiteral("Pokémon Fire Red"),
            { 0x5B298, 0x5B2CC, 0x5B300, 0x5B340, 0x5B37C }, 11, 0x72C000 },
        { QStringLiteral("BPEE"), QStringLiteral("Pokémon Emerald"),
            { 0x8A850, 0x8A87C, 0x8A8A8, 0x8A8D4, 0x8A90C, 0x8A950 }, 23, 0xE3D000 },
    };
    return games;
}

const GameInfo* FindGame(const QString& gameCode)
{
    for (const GameInfo& game : SupportedGames())
        if (game.GameCode == gameCode)
            return &game;
    return nullptr;
}

int LastNavigatorFrameFor(const QString& gameCode)
{
    const bool frlg = gameCode.startsWith(QLatin1String("BPR")) || gameCode.startsWith(QLatin1String("BPG"));
    return frlg ? 11 : 23;
}
