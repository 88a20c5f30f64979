// SPDX-License-Identifier: GPL-2.0-or-later
#include "WriteSummary.h"

#include "rom/Errors.h"

#include <QLocale>
#include <algorithm>

namespace {
// Places named before the rest are only counted.
constexpr int NamedPlaces = 2;

// A half-open byte range [Start, End) of the ROM.
struct TRun {
    qint64 Start;
    qint64 End; // one past the last byte
};

// Drops empty writes, sorts the rest by start and joins runs that overlap or touch. Writes of 16
// bytes at 0x100 and 8 at 0x110 become the single run [0x100, 0x118).
QList<TRun> MergedRuns(const TRomChange& change)
{
    QList<TRun> runs;
    for (const TRomWrite& w : change)
        if (!w.New.isEmpty())
            runs.append({ w.Pos, qint64(w.Pos) + w.New.size() });
    std::sort(runs.begin(), runs.end(), [](const TRun& a, const TRun& b) { return a.Start < b.Start; });
    QList<TRun> merged;
    for (const TRun& r : runs) {
        if (!merged.isEmpty() && r.Start <= merged.last().End)
            merged.last().End = std::max(merged.last().End, r.End);
        else
            merged.append(r);
    }
    return merged;
}
} // namespace

// Only a count of exactly 1 takes the singular; 0 takes the plural.
QString CountOf(qint64 count, const char* singular, const char* plural)
{
    // The status line is English; its numbers are written the English way too.
    return QLocale(QLocale::English).toString(count) + QLatin1Char(' ')
        + QLatin1String(count == 1 ? singular : plural);
}

QString WrittenPlacesText(const TRomChange& change)
{
    const QList<TRun> runs = MergedRuns(change);
    if (runs.isEmpty())
        return QString();
    qint64 bytes = 0;
    // Summed over the merged runs, so bytes written more than once are counted once.
    for (const TRun& r : runs)
        bytes += r.End - r.Start;
    QStringList named;
    for (qsizetype i = 0; i < runs.size() && i < NamedPlaces; ++i)
        named << QLatin1Char('$') + HexForMessage(quint32(runs[i].Start));
    QString places;
    // Only the lowest NamedPlaces runs are named. Four runs give "$A, $B and 2 other places", two
    // give "$A and $B", and one gives just "$A".
    const qsizetype others = runs.size() - named.size();
    if (others > 0)
        places = named.join(QStringLiteral(", ")) + QStringLiteral(" and ")
            + CountOf(others, "other place", "other places");
    else
        places = named.join(QStringLiteral(" and "));
    return CountOf(bytes, "byte", "bytes") + QStringLiteral(" at ") + places;
}
