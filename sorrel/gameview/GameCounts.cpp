#include "GameCounts.h"

#include "anim/GameType.h"

TGameCounts GameCountsOf(qint32 romType)
{
    switch (romType) {
    case GameFireRedLeafGreen:
        return { 640, 1024, 640, 1024, 7, 13 };
    case GameEmerald:
        return { 512, 1024, 512, 1024, 6, 13 };
    default:
        return { 512, 1024, 512, 1024, 6, 12 };
    }
}
