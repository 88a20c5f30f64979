// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QImage>
#include <QVariantMap>
#include <QWidget>
#include <array>

// A zoomed editor for one 8 x 8 tile of 4bpp graphics in a file. Each pixel
// is a square dot of DotSize screen pixels; the host supplies the file, the
// address, sixteen screen colours (red + 256 * green + 65536 * blue) and the
// pen, and decides when to load and save. The grid has 16 rows although one
// tile shows: dragging below the visible area paints rows that are never
// loaded or saved.
class GBATileEditor : public QWidget {
    Q_OBJECT
    Q_CLASSINFO("TypeName", "Quenby.GBATileEditor")
    Q_PROPERTY(qint16 BorderStyle READ BorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(qint16 DotSize READ DotSize WRITE SetDotSize)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(qint32 ROMAddress READ ROMAddress WRITE SetROMAddress)
    Q_PROPERTY(quint8 PenColor READ PenColor WRITE SetPenColor)
    Q_PROPERTY(QString Filename READ Filename WRITE SetFilename)
    Q_PROPERTY(bool ShowGrid READ ShowGrid WRITE SetShowGrid)

public:
    static constexpr const char* TypeName = "Quenby.GBATileEditor";
    static constexpr int Columns = 8;
    static constexpr int Rows = 16;
    static constexpr int TileRows = 8;
    static constexpr int ColorCount = 16;
    static constexpr int TileBytes = 32;
    static constexpr int ErrTooManyColors = 1601;
    static constexpr int ErrBorderStyle = 1600;

    // Defaults of a new control; a stored design leaves these out.
    static constexpr qint16 DefaultBorderStyle = 0;
    static constexpr qint16 DefaultDotSize = 16;
    static constexpr bool DefaultEnabled = true;
    static constexpr qint32 DefaultROMAddress = 0;
    static constexpr quint8 DefaultPenColor = 15;
    static constexpr bool DefaultShowGrid = false;

    using Palette = std::array<quint32, ColorCount>;

    explicit GBATileEditor(QWidget* parent = nullptr);

    // Raise ETileEditorError 1601 for an index outside 0..15.
    quint32 Colors(int iPals) const;
    void SetColors(int iPals, quint32 newColor);

    qint16 BorderStyle() const { return borderStyle; }
    // Raises ETileEditorError 1600 above 1.
    void SetBorderStyle(qint16 New_BorderStyle);

    qint16 DotSize() const { return dotSize; }
    void SetDotSize(qint16 New_DotSize);

    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool New_Enabled);

    qint32 ROMAddress() const { return romAddress; }
    void SetROMAddress(qint32 New_ROMAddress);

    quint8 PenColor() const { return penColor; }
    void SetPenColor(quint8 New_PenColor);

    QString Filename() const { return filename; }
    void SetFilename(const QString& New_Filename);

    bool ShowGrid() const { return showGrid; }
    void SetShowGrid(bool New_ShowGrid);

    // Redraws every dot and the grid with the current colours.
    void Refresh();
    void SetPalette(const Palette& NewPal);

    // Reads the 32 bytes at ROMAddress of Filename (zeros where the file ends)
    // into the top eight rows and shows them. False when the file could not be read.
    bool LoadTileData();
    // Writes the top eight rows as 32 bytes at ROMAddress, leaving the rest of
    // the file alone. False when nothing was written (no such file, no right to write).
    bool SaveTileData();
    // The top eight rows as the 32 bytes SaveTileData writes, for a host that
    // writes the tile itself (as part of a larger change it can take back).
    QByteArray TileData() const;
    // Sets every dot to colour number 0 and shows it (for a host with no tile to show).
    void ClearTileData();

    // "^_^" while a mouse button is held down, "-_-" after its release.
    QString Tag() const { return tag; }
    quint8 Dot(int column, int row) const;

    // The stored design: each property under its name, defaults left out.
    QVariantMap WriteProperties() const;
    void ReadProperties(const QVariantMap& bag);

signals:
    // Sent whenever the user draws a pixel.
    void Changed();
    // Tells the host which stored property was written.
    void PropertyChanged(const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int BorderWidth() const { return borderStyle == 1 ? 2 : 0; }
    void CheckColorIndex(int iPals) const;
    // The control keeps the size of its dots (and border) and redraws.
    void ApplySize();
    void FillDot(int column, int row);
    void DrawGrid();
    void PaintAt(Qt::MouseButtons buttons, QPoint position);
    QColor ScreenColor(quint8 colorNumber) const;

    std::array<std::array<quint8, Rows>, Columns> grid {};
    Palette colors {};
    qint16 borderStyle = DefaultBorderStyle;
    qint16 dotSize = DefaultDotSize;
    qint32 romAddress = DefaultROMAddress;
    quint8 penColor = DefaultPenColor;
    QString filename;
    bool showGrid = DefaultShowGrid;
    bool pressed = false;
    QString tag;
    QImage canvas;
};
