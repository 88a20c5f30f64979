// SPDX-License-Identifier: GPL-2.0-or-later
#include "AnimSpeed.h"

#include "AnimHeader.h"

#include <QStringList>

int FramesPerStepOf(const TAnimHeader& header)
{
    // With the modulo-phase flag SpeedMask holds the frame divisor itself and is returned as is;
    // otherwise the count is 2^Speed, so Speed 3 gives 8 frames.
    if (header.Has(AnimFlag::hasModuloPhase))
        return header.SpeedMask;
    return FramesPerStep(header.Speed);
}

double SecondsOfFrames(int frames)
{
    return double(frames) / GameFramesPerSecond;
}

QString FramesAndSeconds(int frames)
{
    const QString seconds = QString::number(SecondsOfFrames(frames), 'f', 2);
    if (frames == 1)
        return QStringLiteral("every frame, %1 s").arg(seconds);
    return QStringLiteral("every %1 frames, %2 s").arg(frames).arg(seconds);
}

int MaxStepCount(quint8 speed)
{
    // The speed is clamped to MaxSpeed before the shift, so speed 3 gives 0xFFFF >> 3 = 8191 steps
    // and any speed above 8 gives 255.
    return 0xFFFF >> std::min<int>(speed, MaxSpeed);
}

std::optional<quint8> SpeedOfFrames(int frames, quint8 minSpeed, quint8 maxSpeed)
{
    // Only powers of two can match, since each speed gives 2^s frames: 8 frames finds speed 3, and
    // 12 finds none.
    for (int s = minSpeed; s <= std::min(maxSpeed, MaxSpeed); ++s)
        if (FramesPerStep(quint8(s)) == frames)
            return quint8(s);
    return std::nullopt;
}

QString FramesProblem(int frames, quint8 minSpeed, quint8 maxSpeed)
{
    const int top = std::min(maxSpeed, MaxSpeed);
    // An empty speed range, or a count that has a speed, gives no problem text, which also keeps
    // counts non-empty for takeLast below.
    if (minSpeed > top || SpeedOfFrames(frames, minSpeed, maxSpeed))
        return {};
    QStringList counts;
    int below = 0;
    int above = 0;
    // Counts rise with s, so below ends as the largest count under frames and above as the first
    // one over it. For 12 frames and speeds 2 to 4: counts 4, 8, 16, below 8, above 16.
    for (int s = minSpeed; s <= top; ++s) {
        const int f = FramesPerStep(quint8(s));
        counts.append(QString::number(f));
        if (f < frames)
            below = f;
        else if (above == 0)
            above = f;
    }
    const QString last = counts.takeLast();
    // A single count is named alone; otherwise the last one is joined with "or", giving "4, 8 or
    // 16".
    const QString choices = counts.isEmpty() ? last : counts.join(QStringLiteral(", ")) + " or " + last;
    QString nearest;
    if (below && above)
        nearest = QStringLiteral(" (nearest: %1 or %2)").arg(below).arg(above);
    else if (below || above)
        nearest = QStringLiteral(" (nearest: %1)").arg(below ? below : above);
    const QString asked = frames == 1 ? QStringLiteral("every frame") : QStringLiteral("every %1 frames").arg(frames);
    return QStringLiteral("The routine cannot change a picture %1: it can every %2 frames%3.")
        .arg(asked, choices, nearest);
}
