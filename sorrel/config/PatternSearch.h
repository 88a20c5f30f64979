// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

class TRom;

// Finds byte patterns of the settings file in the ROM. A pattern is an
// optional start "$hhhhhh", then items: "hh" (that byte), "XX" (any byte),
// "!hh" (any byte but that one). At most MaxItems items take part.
// Matches returned one after another never overlap.
class TPatternSearch {
public:
    static constexpr int MaxItems = 60;

    enum class ItemKind { Exact, Any, Not, Never };
    struct Item {
        ItemKind kind;
        quint8 value;
        bool Accepts(quint8 b) const;
    };

    explicit TPatternSearch(TRom& rom);

    // Position of the first occurrence, -1 when there is none, 0 when the
    // text has no items. Raises EPatternConvertError for non-hex text.
    qint32 StartSearch(const QString& text);
    // Position of the next occurrence, -1 when there is none.
    qint32 FindNext();

    const std::vector<Item>& Items() const { return items; }
    qint32 StartPosition() const { return startPosition; }

    // Reading of the pattern text on its own (no ROM access).
    static std::vector<Item> ParseItems(const QString& text, qint32& startPosition);

private:
    bool Matches(const quint8* at) const;
    qint32 Scan(const quint8* bytes, qint32 from, qint32 lastStart) const;
    void ChooseAnchor();

    TRom& rom;
    std::vector<Item> items;
    qint32 startPosition = 0;
    qint32 nextPosition = 0;

    // The exact item whose byte memchr looks for; -1 when there is none.
    int anchor = -1;
    // Else the longest run of exact items, for memmem; empty when not used.
    QByteArray runBytes;
    int runOffset = 0;
};
