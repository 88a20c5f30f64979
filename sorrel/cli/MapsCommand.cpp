// SPDX-License-Identifier: GPL-2.0-or-later
// maps ROM: every map of the game, as the Map View lists it.
#include "CliContext.h"
#include "Commands.h"

#include "maps/GameMaps.h"

#include <QJsonArray>

namespace {
// Gives the lowercase word that both the JSON and the text line use for a connection's direction;
// a value outside the six listed cases falls through to an empty string.
QString DirectionName(TMapConnection::TDirection d)
{
    switch (d) {
    case TMapConnection::TDirection::South:
        return QStringLiteral("south");
    case TMapConnection::TDirection::North:
        return QStringLiteral("north");
    case TMapConnection::TDirection::West:
        return QStringLiteral("west");
    case TMapConnection::TDirection::East:
        return QStringLiteral("east");
    case TMapConnection::TDirection::Dive:
        return QStringLiteral("dive");
    case TMapConnection::TDirection::Emerge:
        return QStringLiteral("emerge");
    }
    return QString();
}

// The header offset is always present; a negative tileset number becomes JSON null, so a script
// can tell an unnumbered header from tileset 0.
QJsonObject TilesetObject(qint32 header, qint32 number)
{
    return { { QStringLiteral("header"), header },
        { QStringLiteral("number"), number < 0 ? QJsonValue() : QJsonValue(number) } };
}

// Puts the tileset number first and the header offset in hexadecimal after it, so number 3 gives
// "3 (…)"; a negative number gives "(not numbered)" after the offset instead.
QString TilesetText(qint32 header, qint32 number)
{
    return number < 0 ? QStringLiteral("%1 (not numbered)").arg(Hex(header))
                      : QStringLiteral("%1 (%2)").arg(number).arg(Hex(header));
}

QJsonObject MapObject(const TMapEntry& m)
{
    QJsonArray connections;
    for (const TMapConnection& c : m.Connections)
        connections.append(QJsonObject { { QStringLiteral("direction"), DirectionName(c.Direction) },
            { QStringLiteral("offset"), c.Offset }, { QStringLiteral("group"), c.Group },
            { QStringLiteral("number"), c.Number } });
    return { { QStringLiteral("group"), m.Group }, { QStringLiteral("number"), m.Number },
        { QStringLiteral("name"), m.Name }, { QStringLiteral("section"), m.Section },
        { QStringLiteral("width"), m.Width }, { QStringLiteral("height"), m.Height },
        { QStringLiteral("header"), m.Header },
        { QStringLiteral("primaryTileset"), TilesetObject(m.PrimaryTileset, m.PrimaryNumber) },
        { QStringLiteral("secondaryTileset"), TilesetObject(m.SecondaryTileset, m.SecondaryNumber) },
        { QStringLiteral("connections"), connections } };
}

// One entry per connection, for example direction north, group 0, number 3 and offset 12 give
// "north 0.3 at 12"; entries are joined with ", ".
QString MapText(const TMapEntry& m)
{
    QStringList connections;
    for (const TMapConnection& c : m.Connections)
        connections << QStringLiteral("%1 %2.%3 at %4")
                           .arg(DirectionName(c.Direction))
                           .arg(c.Group)
                           .arg(c.Number)
                           .arg(c.Offset);
    // Tab-separated columns: id, name ("-" when empty), "width x height" and the two tilesets. The
    // connections column is only appended when there are any, so a map without connections has no
    // trailing tab.
    return QStringLiteral("%1\t%2\t%3 x %4\ttilesets %5 + %6%7")
        .arg(m.Id(), m.Name.isEmpty() ? QStringLiteral("-") : m.Name)
        .arg(m.Width)
        .arg(m.Height)
        .arg(TilesetText(m.PrimaryTileset, m.PrimaryNumber),
            TilesetText(m.SecondaryTileset, m.SecondaryNumber),
            connections.isEmpty()
                ? QString()
                : QStringLiteral("\tconnections: ") + connections.join(QStringLiteral(", ")));
}
} // namespace

void MapsCommand(TCliContext& c, const QString& romPath)
{
    // The configuration is dereferenced right after this, so the ROM must be opened first.
    c.OpenForReading(romPath);
    const TMapList list = ReadGameMaps(*c.Config);
    QJsonArray maps;
    // Each map goes into the JSON array and is printed as one line, in the same order.
    for (const TMapEntry& m : list.Maps) {
        maps.append(MapObject(m));
        c.Print(MapText(m));
    }
    // Notes go to standard error, so that the output keeps one line a map.
    for (const QString& note : list.Notes)
        c.Err() << "note: " << note << Qt::endl;
    c.Result[QStringLiteral("maps")] = maps;
    // The notes are also kept in the JSON result, even though the text output sends them to
    // standard error.
    c.Result[QStringLiteral("notes")] = QJsonArray::fromStringList(list.Notes);
}
