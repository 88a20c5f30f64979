// SPDX-License-Identifier: GPL-2.0-or-later
#include "frmMain.h"

#include "CommandGuard.h"
#include "FormHelpers.h"
#include "PictureBox.h"
#include "ShapeOutline.h"
#include "gfx/BuiltInPalettes.h"
#include "support/Settings.h"
#include "tileeditor/GBATileEditor.h"

#include <QAction>
#include <QActionGroup>
#include <QButtonGroup>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

namespace {
// The outline colour of shpCursor, the marker over picDoor.
const QColor CursorColor(240, 15, 0);

// Only the name and position are set here; each New… helper then sizes the control its own way.
template <class Control> Control* Place(Control* control, const char* name, int x, int y)
{
    control->setObjectName(QString::fromLatin1(name));
    control->move(x, y);
    return control;
}

QLabel* NewLabel(QWidget* parent, const char* name, const QString& caption, int x, int y)
{
    auto* label = Place(new QLabel(caption, parent), name, x, y);
    // The label grows or shrinks to fit its caption as it is at this moment. A later, longer text
    // does not resize it, so some callers fix a width.
    label->adjustSize();
    return label;
}

QGroupBox* NewFrame(QWidget* parent, const char* name, const QString& caption, QRect place)
{
    auto* frame = Place(new QGroupBox(caption, parent), name, place.x(), place.y());
    // A fixed size keeps the frame at its designed rectangle, whatever its contents would ask for.
    frame->setFixedSize(place.size());
    return frame;
}

QLineEdit* NewTextBox(QWidget* parent, const char* name, QRect place, int maxLength)
{
    auto* box = Place(new QLineEdit(parent), name, place.x(), place.y());
    box->setFixedSize(place.size());
    box->setMaxLength(maxLength);
    box->setTextMargins(0, 0, 0, 0);
    // Every box starts disabled; callers enable it when it should be used.
    box->setEnabled(false);
    return box;
}

// The fixed "0x" beside an offset box.
QLineEdit* NewPrefixBox(QWidget* parent, const char* name, int x, int y)
{
    // A maximum length of 2 holds exactly "0x".
    auto* box = NewTextBox(parent, name, QRect(x, y, 17, 19), 2);
    box->setText(QStringLiteral("0x"));
    box->setReadOnly(true);
    // The prefix box is read-only and outside the tab order, so it can be neither changed nor
    // focused.
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

QPushButton* NewButton(QWidget* parent, const char* name, const QString& caption, QRect place)
{
    auto* button = Place(new QPushButton(caption, parent), name, place.x(), place.y());
    button->setFixedSize(place.size());
    return button;
}

// Palettes: the six RSE palettes on Ctrl+1 to Ctrl+6, the six FRLG palettes
// on Alt+1 to Alt+6, "RGB Standard" on Ctrl+0.
QKeySequence PaletteShortcut(int item)
{
    // Trace: item 3 gives Ctrl+3, item 9 gives Alt+3, and item 13 or above gives Ctrl+0.
    if (item <= 6)
        return QKeySequence(QStringLiteral("Ctrl+%1").arg(item));
    if (item <= 12)
        return QKeySequence(QStringLiteral("Alt+%1").arg(item - 6));
    return QKeySequence(QStringLiteral("Ctrl+0"));
}

// The program's own key first, then the platform's standard keys for the command it has not.
QList<QKeySequence> Keys(const char* own, QKeySequence::StandardKey standard = QKeySequence::UnknownKey)
{
    QList<QKeySequence> keys;
    // A null own adds no key of its own, as for Readme; only the platform's keys are used.
    if (own)
        keys << QKeySequence(QString::fromLatin1(own));
    // keyBindings may give several keys. Any that equals own is skipped, so when the platform's
    // Open is also Ctrl+O, that key appears once.
    if (standard != QKeySequence::UnknownKey)
        for (const QKeySequence& key : QKeySequence::keyBindings(standard))
            if (!keys.contains(key))
                keys << key;
    return keys;
}

} // namespace

frmMain::frmMain(QWidget* parent)
    : QMainWindow(parent)
{
    // The pop-up is held as a replaceable function object; by default it runs the menu modally at
    // the given point.
    popupMenu = [](QMenu* menu, QPoint at) { menu->exec(at); };
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setFont(QuenbyWindowFont());
    // Drops on the window itself arrive in dragEnterEvent, dragMoveEvent and dropEvent; drops on
    // text boxes arrive through eventFilter.
    setAcceptDrops(true);
    // The order matters. BuildKeyboardCommands uses cmdPrevious, cmdNext, cmdSave and mnuSave, so
    // it follows both builders. FormLoad reads the menu actions and TileEdit and calls
    // session.SetAutoBackup, so it follows SetUpSession. PlaceOnScreen comes last, because
    // FormLoad sets the window's final size through ApplyEditorModeLayout.
    BuildControls();
    BuildMenus();
    BuildKeyboardCommands();
    SetUpSession();
    FormLoad();
    PlaceOnScreen();
}

void frmMain::PlaceOnScreen()
{
    // At a large display scale the window can be wider than the screen's
    // available area; it then starts at its left edge instead of beyond it.
    if (QScreen* screen = this->screen())
        move(PlaceInside(frameGeometry().size(), screen->availableGeometry()));
}

frmMain::~frmMain() = default;

void frmMain::BuildControls()
{
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);
    BuildDoorControls(client);
    BuildEditorControls(client);
    BuildDoorView(client);
    // This runs after all three builders, so every frame already has its children when their
    // positions are checked.
    for (QGroupBox* frame : client->findChildren<QGroupBox*>())
        KeepControlsBelowCaption(frame);
    // Every text box, the prefix boxes included, reports its events to eventFilter, so a ROM
    // dropped on a box opens and menu keys pass through to the menus.
    for (QLineEdit* box : client->findChildren<QLineEdit*>())
        box->installEventFilter(this);
    BuildStatusLine();
}

void frmMain::BuildStatusLine()
{
    // Below the client area, which keeps its size and positions.
    statusBar()->setObjectName(QStringLiteral("staStatus"));
    // The window has a fixed size, so a size grip would do nothing.
    statusBar()->setSizeGripEnabled(false);
}

void frmMain::ShowStatus(const QString& text)
{
    // The message has no timeout; it stays until another replaces it.
    statusBar()->showMessage(text);
}

QString frmMain::StatusText() const
{
    // This is empty when no message is shown.
    return statusBar()->currentMessage();
}

bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    // A ROM file dropped on a text box opens like one dropped on the window,
    // instead of its path becoming the box's text.
    if (TakeRomDrop(event))
        return true;
    // Only picDoor's key presses go to PreviewKey. When it returns true, the key is consumed and
    // never reaches picDoor.
    if (watched == picDoor && event->type() == QEvent::KeyPress && PreviewKey(static_cast<QKeyEvent*>(event)))
        return true;
    // A text box must not swallow a menu shortcut for keys of its own (such as
    // Ctrl+E, end of line, on X11); the editing keys every text box has stay its own.
    if (event->type() == QEvent::ShortcutOverride && IsMenuShortcut(static_cast<QKeyEvent*>(event))) {
        // ignore() tells Qt the text box does not want the key, so the shortcut system gets it and
        // triggers the action. Returning true keeps the box from seeing the override and claiming
        // the key.
        event->ignore();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool frmMain::IsMenuShortcut(const QKeyEvent* key) const
{
    // The editing keys are checked first. Ctrl+A in a text box matches SelectAll and stays with
    // the box, even though About uses it. Ctrl+E matches none of them and goes on to the action
    // test.
    for (QKeySequence::StandardKey editing : { QKeySequence::SelectAll, QKeySequence::Copy, QKeySequence::Cut,
             QKeySequence::Paste, QKeySequence::Undo, QKeySequence::Redo })
        if (key->matches(editing))
            return false;
    // Only each action's first shortcut is compared. A further key given through setShortcuts,
    // such as a platform's standard one, is not matched here, so the text box may keep it.
    const QKeySequence pressed(key->keyCombination());
    // The recursive findChildren reaches the menu actions (through the menu bar and menus) and the
    // keyboard commands. Disabled actions are skipped, so a box keeps the keys of commands that
    // cannot run.
    for (const QAction* action : findChildren<QAction*>())
        if (action->isEnabled() && !action->shortcut().isEmpty() && action->shortcut() == pressed)
            return true;
    return false;
}

void frmMain::BuildDoorControls(QWidget* client)
{
    fraDoors = NewFrame(client, "fraDoors", QStringLiteral("Doors"), { 8, 8, 153, 161 });
    lstDoors = Place(new QListWidget(fraDoors), "lstDoors", 16, 24);
    lstDoors->setFixedSize(121, 121);
    lstDoors->setEnabled(false);
    // currentRowChanged reports -1 when the list is cleared or loses its current row; that is not
    // treated as a click.
    connect(lstDoors, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            lstDoorsClick();
    });

    // Transparent pixels of the preview show the window's own colour.
    const QColor background = palette().color(QPalette::Window);
    // The preview lies on the client itself, not inside a frame.
    picDoor = Place(new PictureBox(client, background), "picDoor", 192, 8);
    picDoor->SetPictureSize(256, 32);
    picDoor->setEnabled(false);
    connect(picDoor, &PictureBox::MouseDown, this, &frmMain::picDoorMouseDown);
    // The keyboard picks tiles too: Left and Right, and the menu key for the Palettes pop-up.
    picDoor->setFocusPolicy(Qt::StrongFocus);
    picDoor->setToolTip(
        QStringLiteral("Click or use Left and Right to pick a tile; right-click or the menu key "
                       "(Shift+F10) shows the palettes"));
    // The filter must be installed on picDoor so that PreviewKey sees its key presses.
    picDoor->installEventFilter(this);
    // As a child of picDoor, the cursor is positioned in picture pixels. ShapeOutline lets mouse
    // events through, so clicks on it still reach picDoor's MouseDown.
    shpCursor = Place(new ShapeOutline(picDoor, CursorColor), "shpCursor", 0, 0);
    shpCursor->setFixedSize(32, 32);
    shpCursor->hide();
    // picTemp is created hidden and is never shown here.
    picTemp = Place(new PictureBox(client, background), "picTemp", 120, 8);
    picTemp->SetPictureSize(64, 16);
    picTemp->hide();

    lblTileNumber = NewLabel(client, "lblTileNumber", QStringLiteral("Tile Number"), 192, 48);
    // A maximum of 4 characters is allowed, the same as txtDoorType.
    txtTileNumber = NewTextBox(client, "txtTileNumber", { 192, 64, 49, 19 }, 4);
    lblDoorType = NewLabel(client, "lblDoorType", QStringLiteral("Door Type"), 280, 48);
    txtDoorType = NewTextBox(client, "txtDoorType", { 280, 64, 49, 19 }, 4);

    fraPointers = NewFrame(client, "fraPointers", QStringLiteral("Pointers"), { 168, 96, 193, 73 });
    lblGraphics = NewLabel(fraPointers, "lblGraphics", QStringLiteral("Graphics"), 16, 24);
    txtDesign = NewPrefixBox(fraPointers, "txtDesign", 16, 40);
    // offsetDigits is read now, so the box's length limit is the value it has at construction.
    txtGraphics = NewTextBox(fraPointers, "txtGraphics", { 32, 40, 57, 19 }, offsetDigits);
    lblPalette = NewLabel(fraPointers, "lblPalette", QStringLiteral("Palette Data"), 104, 24);
    txtDesign2 = NewPrefixBox(fraPointers, "txtDesign2", 104, 40);
    txtPalette = NewTextBox(fraPointers, "txtPalette", { 120, 40, 57, 19 }, offsetDigits);

    lblData = NewLabel(client, "lblData", QStringLiteral("Palette Index"), 368, 96);
    cmbPal = Place(new QComboBox(client), "cmbPal", 368, 112);
    cmbPal->setFixedWidth(89);
    // The items run from "PALETTE 00" to "PALETTE 15", so an item's index equals its palette
    // number.
    for (int i = 0; i < 16; ++i)
        cmbPal->addItem(QStringLiteral("PALETTE %1").arg(i, 2, 10, QLatin1Char('0')));
    // The box starts with no item chosen.
    cmbPal->setCurrentIndex(-1);
    cmbPal->setEnabled(false);
    // activated fires only on the user's choice, not on setCurrentIndex, so code can set the box
    // without calling cmbPalClick.
    connect(cmbPal, &QComboBox::activated, this, &frmMain::cmbPalClick);

    cmdSave = NewButton(client, "cmdSave", QStringLiteral("Save"), { 368, 144, 89, 25 });
    cmdSave->setEnabled(false);
    // Save runs through RunCommand, like the menu's Save, so an error is shown in a box instead of
    // reaching Qt.
    connect(cmdSave, &QPushButton::clicked, this, [this] { RunCommand(this, [this] { mnuSaveClick(); }); });

    fraROM = NewFrame(client, "fraROM", QStringLiteral("ROM Information"), { 8, 176, 449, 57 });
    lblROM = NewLabel(fraROM, "lblROM", QStringLiteral("ROM:"), 16, 16);
    lblName = NewLabel(fraROM, "lblName", QStringLiteral("???"), 56, 16);
    lblName->setFixedWidth(200);
    lblVersion = NewLabel(fraROM, "lblVersion", QString(), 256, 16);
    lblVersion->setFixedWidth(185);
    lblCode = NewLabel(fraROM, "lblCode", QStringLiteral("Code:"), 16, 32);
    lblHeader = NewLabel(fraROM, "lblHeader", QStringLiteral("???"), 56, 32);
    lblHeader->setFixedWidth(380);
}

void frmMain::BuildEditorControls(QWidget* client)
{
    fraCanvas = NewFrame(client, "fraCanvas", QStringLiteral("Drawing Canvas"), { 472, 8, 129, 137 });
    TileEdit = Place(new GBATileEditor(fraCanvas), "TileEdit", 16, 24);
    // Each pixel of the tile is drawn as a 12-pixel dot.
    TileEdit->SetDotSize(12);
    TileEdit->hide();
    // Every change in the editor refreshes the frame's status text.
    connect(TileEdit, &GBATileEditor::Changed, this, &frmMain::ShowFrameStatus);

    fraNavigator = NewFrame(client, "fraNavigator", QStringLiteral("Door Navigator"), { 472, 152, 129, 81 });
    lblFrame = NewLabel(fraNavigator, "lblFrame", QStringLiteral("Frame"), 48, 24);
    cmdPrevious = NewButton(fraNavigator, "cmdPrevious", QStringLiteral("<"), { 16, 40, 17, 17 });
    cmdPrevious->setEnabled(false);
    // With a length limit of 32767 and read-only, the box's text changes only through code.
    txtFrame = NewTextBox(fraNavigator, "txtFrame", { 40, 40, 49, 19 }, 32767);
    txtFrame->setReadOnly(true);
    txtFrame->setAlignment(Qt::AlignCenter);
    cmdNext = NewButton(fraNavigator, "cmdNext", QStringLiteral(">"), { 96, 40, 17, 17 });
    cmdNext->setEnabled(false);
    connect(cmdPrevious, &QPushButton::clicked, this, &frmMain::cmdPreviousClick);
    connect(cmdNext, &QPushButton::clicked, this, &frmMain::cmdNextClick);
    // textChanged, unlike textEdited, also fires for setText, so frame changes made by code reach
    // txtFrameChange.
    connect(txtFrame, &QLineEdit::textChanged, this, &frmMain::txtFrameChange);

    fraPalette = NewFrame(client, "fraPalette", QStringLiteral("Palette"), { 608, 8, 73, 225 });
    optColorsGroup = new QButtonGroup(this);
    for (int i = 0; i < 16; ++i) {
        // The buttons are named "optColors(0)" to "optColors(15)".
        const QByteArray name = "optColors(" + QByteArray::number(i) + ")";
        // Colours 0–7 form the right column (x 40) and 8–15 the left (x 16), each row 24 pixels
        // lower; colour 9, for example, sits at (16, 48).
        const int x = i < 8 ? 40 : 16;
        auto* button = NewButton(fraPalette, name.constData(), QString(), { x, 24 + 24 * (i % 8), 17, 17 });
        button->setCheckable(true);
        button->setEnabled(false);
        button->setToolTip(QStringLiteral("Colour %1").arg(i));
        // The button's id equals its colour index, and idClicked passes it to optColorsClick. The
        // group is exclusive, so only one colour is checked at a time.
        optColorsGroup->addButton(button, i);
        optColors[i] = button;
    }
    // Colour 0 starts chosen.
    optColors[0]->setChecked(true);
    connect(optColorsGroup, &QButtonGroup::idClicked, this, &frmMain::optColorsClick);
}

void frmMain::BuildDoorView(QWidget* client)
{
    // The largest door (2 × 2 blocks) is 32 × 32 pixels; the three frames stand side by side.
    constexpr int view = 32 * DoorViewScale;
    // The gap is the space between neighbouring frames in picDoorFrames.
    constexpr int gap = 8;
    const QColor background = palette().color(QPalette::Window);
    fraDoorView = NewFrame(client, "fraDoorView", QStringLiteral("Door"), { 8, 240, 449, 96 });
    picDoorView = Place(new PictureBox(fraDoorView, background), "picDoorView", 16, 16);
    picDoorView->SetPictureSize(view, view);
    picDoorView->setToolTip(QStringLiteral("The door as the game draws it"));
    // The frames strip starts 16 pixels to the right of picDoorView.
    picDoorFrames = Place(new PictureBox(fraDoorView, background), "picDoorFrames", 16 + view + 16, 16);
    // The strip is DoorAnimationFrames views wide, with one gap between each pair; with three
    // frames that is 3 × view + 2 × 8.
    picDoorFrames->SetPictureSize(DoorAnimationFrames * view + (DoorAnimationFrames - 1) * gap, view);
    picDoorFrames->setToolTip(QStringLiteral("The three frames of the opening"));
    cmdPlay = NewButton(fraDoorView, "cmdPlay", QStringLiteral("Play"), { 320, 16, 81, 25 });
    cmdPlay->setToolTip(QStringLiteral("Plays the door's opening at the game's speed"));
    lblDoorShape = NewLabel(fraDoorView, "lblDoorShape", QString(), 312, 48);
    lblDoorShape->setFixedWidth(113);
    // Which palette the door is drawn with, and from which tilesets.
    lblDoorPalette = NewLabel(fraDoorView, "lblDoorPalette", QString(), 312, 62);
    lblDoorPalette->setFixedSize(133, 30);
    lblDoorPalette->setWordWrap(true);
    lblDoorPalette->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // These three controls start disabled.
    for (QWidget* control : std::initializer_list<QWidget*> { picDoorView, picDoorFrames, cmdPlay })
        control->setEnabled(false);
    tmrDoor = new QTimer(this);
    tmrDoor->setObjectName(QStringLiteral("tmrDoor"));
    // A tick every 16 ms is about 60 ticks a second.
    tmrDoor->setInterval(16);
    connect(tmrDoor, &QTimer::timeout, this, &frmMain::DoorPlaybackTick);
    connect(cmdPlay, &QPushButton::clicked, this, [this] { RunCommand(this, [this] { cmdPlayClick(); }); });
}

void frmMain::BuildMenus()
{
    // command wraps a member function in RunCommand, so each menu command added through add shows
    // its errors in a box.
    auto command = [this](void (frmMain::*step)()) {
        return [this, step] { RunCommand(this, [this, step] { (this->*step)(); }); };
    };
    auto add = [&](QMenu* menu, const char* name, const QString& caption, const QList<QKeySequence>& keys,
                   auto step) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcuts(keys);
        connect(action, &QAction::triggered, this, command(step));
        // ShowKeyInTip must follow setShortcuts, because it reads the action's first key.
        ShowKeyInTip(action);
        return action;
    };

    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    mnuOpen = add(file, "mnuOpen", QStringLiteral("Open ROM"), Keys("Ctrl+O", QKeySequence::Open),
        &frmMain::mnuOpenClick);
    mnuSave = add(file, "mnuSave", QStringLiteral("Save ROM"), Keys("Ctrl+S", QKeySequence::Save),
        &frmMain::mnuSaveClick);
    mnuSave->setEnabled(false);
    file->addSeparator();
    mnuRecentRoms = file->addMenu(QStringLiteral("&Recent ROMs"));
    mnuRecentRoms->setObjectName(QStringLiteral("mnuRecentRoms"));
    // The submenu's action is named "mnuRecent", apart from the menu "mnuRecentRoms", so each can
    // be found by its own name.
    mnuRecentRoms->menuAction()->setObjectName(QStringLiteral("mnuRecent"));
    file->addSeparator();
    mnuQuit = file->addAction(QStringLiteral("Quit"));
    mnuQuit->setObjectName(QStringLiteral("mnuQuit"));
    mnuQuit->setShortcuts(Keys("Ctrl+Q", QKeySequence::Quit));
    ShowKeyInTip(mnuQuit);
    // Quit closes the window directly, without going through RunCommand.
    connect(mnuQuit, &QAction::triggered, this, &QWidget::close);

    // Undo and redo of the writing commands, named after the step they take back.
    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    mnuUndo = add(
        edit, "mnuUndo", QStringLiteral("Undo"), Keys("Ctrl+Z", QKeySequence::Undo), &frmMain::mnuUndoClick);
    QList<QKeySequence> redoKeys = Keys("Ctrl+Y", QKeySequence::Redo);
    // Ctrl+Shift+Z is added exactly once, whether or not the platform's Redo keys already include
    // it.
    if (!redoKeys.contains(QKeySequence(QStringLiteral("Ctrl+Shift+Z"))))
        redoKeys << QKeySequence(QStringLiteral("Ctrl+Shift+Z"));
    mnuRedo = add(edit, "mnuRedo", QStringLiteral("Redo"), redoKeys, &frmMain::mnuRedoClick);
    mnuUndo->setEnabled(false);
    mnuRedo->setEnabled(false);

    QMenu* options = menuBar()->addMenu(QStringLiteral("&Options"));
    options->setObjectName(QStringLiteral("mnuOptions"));
    mnuEditorMode = add(
        options, "mnuEditorMode", QStringLiteral("EditorMode"), Keys("Ctrl+M"), &frmMain::mnuEditorModeClick);
    mnuEditorMode->setCheckable(true);
    mnuGridlines = add(
        options, "mnuGridlines", QStringLiteral("Gridlines"), Keys("Ctrl+G"), &frmMain::mnuGridlinesClick);
    mnuGridlines->setCheckable(true);
    options->addSeparator();
    mnuPalettes = options->addMenu(QStringLiteral("Palettes"));
    mnuPalettes->setObjectName(QStringLiteral("mnuPalettes"));
    // A QActionGroup is exclusive by default, so only one built-in palette is checked at a time.
    mnuPalGroup = new QActionGroup(this);
    // Each door in the palettes its game gives it, where a map holds its block;
    // the built-in palette checked below draws the others.
    mnuGamePalette = mnuPalettes->addAction(QStringLiteral("Game Palette"));
    mnuGamePalette->setObjectName(QStringLiteral("mnuGamePalette"));
    mnuGamePalette->setCheckable(true);
    // Ctrl+9 does not clash with PaletteShortcut, which uses Ctrl+0 to Ctrl+6 and Alt+1 to Alt+6.
    mnuGamePalette->setShortcut(QKeySequence(QStringLiteral("Ctrl+9")));
    mnuGamePalette->setStatusTip(
        QStringLiteral("Draws each door with the palette slots its palette numbers name, from the tilesets "
                       "of the maps that hold its block"));
    ShowKeyInTip(mnuGamePalette);
    connect(mnuGamePalette, &QAction::triggered, this,
        [this] { RunCommand(this, [this] { mnuGamePaletteClick(); }); });
    mnuPalettes->addSeparator();
    for (int item = 1; item <= BuiltInPaletteCount; ++item) {
        QAction* action = mnuPalettes->addAction(BuiltInPaletteName(item));
        action->setObjectName(QStringLiteral("mnuPal(%1)").arg(item));
        action->setCheckable(true);
        action->setShortcut(PaletteShortcut(item));
        ShowKeyInTip(action);
        mnuPalGroup->addAction(action);
        connect(action, &QAction::triggered, this,
            [this, item] { RunCommand(this, [this, item] { mnuPaletteClick(item); }); });
        // The items are numbered from 1 but stored in mnuPal from index 0.
        mnuPal[item - 1] = action;
    }
    options->addSeparator();
    mnuAutoBackup = add(options, "mnuAutoBackup", QStringLiteral("Automatic Backup"), Keys("Ctrl+Shift+B"),
        &frmMain::mnuAutoBackupClick);
    mnuAutoBackup->setCheckable(true);

    QMenu* doors = menuBar()->addMenu(QStringLiteral("&Doors"));
    doors->setObjectName(QStringLiteral("mnuDoors"));
    mnuExport = add(doors, "mnuExport", QStringLiteral("Export"), Keys("Ctrl+E"), &frmMain::mnuExportClick);
    mnuImport = add(doors, "mnuImport", QStringLiteral("Import"), Keys("Ctrl+I"), &frmMain::mnuImportClick);
    doors->addSeparator();
    mnuEditDoorAmount = add(doors, "mnuEditDoorAmount", QStringLiteral("Edit Door Amount"), Keys("Ctrl+D"),
        &frmMain::mnuEditDoorAmountClick);
    // Export, Import and Edit Door Amount start disabled, as Save, Undo and Redo do.
    for (QAction* action : { mnuExport, mnuImport, mnuEditDoorAmount })
        action->setEnabled(false);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    // Readme has no key of its own, only the platform's help key, if the platform has one.
    mnuReadme = add(help, "mnuReadme", QStringLiteral("Readme"), Keys(nullptr, QKeySequence::HelpContents),
        &frmMain::mnuReadmeClick);
    // Ctrl+A stays About; in a text box it selects all, as text boxes do (see IsMenuShortcut).
    mnuAbout = add(help, "mnuAbout", QStringLiteral("About"), Keys("Ctrl+A"), &frmMain::mnuAboutClick);
}

void frmMain::BuildKeyboardCommands()
{
    // The navigator's "<" and ">" step like pages; Ctrl+PgUp/PgDown leave the
    // text boxes' own keys alone.
    auto key = [this](const char* name, const char* keys, QPushButton* button, const QString& tip) {
        auto* action = new QAction(tip, this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(QKeySequence(QString::fromLatin1(keys)));
        // With WindowShortcut, the key works wherever the focus is inside the main window.
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        ShowKeyInTip(action);
        // The button's tip copies the action's tip, key included.
        button->setToolTip(action->toolTip());
        // Only what the button itself would do: in editor mode, with a ROM open.
        connect(action, &QAction::triggered, button, [button, this] {
            // isVisibleTo(this) is false while fraNavigator is hidden, that is, with editor mode
            // off.
            if (button->isEnabled() && button->isVisibleTo(this))
                button->click();
        });
        return action;
    };
    keyPreviousFrame = key("keyPreviousFrame", "Ctrl+PgUp", cmdPrevious, QStringLiteral("Previous frame"));
    keyNextFrame = key("keyNextFrame", "Ctrl+PgDown", cmdNext, QStringLiteral("Next frame"));
    // The Save button names the menu's first key, so the button and the menu show the same key.
    cmdSave->setToolTip(
        QStringLiteral("Save (%1)").arg(mnuSave->shortcut().toString(QKeySequence::NativeText)));
}

void frmMain::FormLoad()
{
    SetFormIcon(this, QStringLiteral("AAA"), true);
    CheckPaletteItem(PaletteIdFromSetting(ReadSetting(QString::fromLatin1(PaletteKey))));
    // Only a stored value of 1 turns editor mode on; a missing or any other value leaves it off.
    const bool editorMode = ReadSetting(QString::fromLatin1(EditorModeKey)).toInt() == 1;
    mnuEditorMode->setChecked(editorMode);
    ApplyEditorModeLayout(editorMode);
    if (ReadSetting(QString::fromLatin1(GridlinesKey)).toInt() == 1) {
        mnuGridlines->setChecked(true);
        TileEdit->SetShowGrid(true);
    }
    // Unlike the ReadSetting values, this is read with an explicit default; any non-zero number
    // turns backups on.
    const QString autoBackup = ReadIni(QString::fromLatin1(SettingsSection),
        QString::fromLatin1(AutoBackupKey), QString::fromLatin1(AutoBackupDefault), SettingsFilePath());
    mnuAutoBackup->setChecked(autoBackup.toInt() != 0);
    // The session follows the menu's check mark.
    session.SetAutoBackup(mnuAutoBackup->isChecked());
    UpdateRecentMenu();
    // Without a table, LocalizeForm changes nothing.
    LocalizeForm(this);
}

void frmMain::ApplyEditorModeLayout(bool on)
{
    const int width = on ? EditorModeWidth : NormalWidth;
    // Beyond the narrow window's edge the editor groups must not take the keyboard focus either.
    for (QWidget* group : std::initializer_list<QWidget*> { fraCanvas, fraNavigator, fraPalette })
        group->setVisible(on);
    // Both the client and the window get fixed sizes. The window's height adds the menu bar's and
    // status bar's heights to ClientHeight.
    centralWidget()->setFixedSize(width, ClientHeight);
    setFixedSize(width, menuBar()->sizeHint().height() + ClientHeight + statusBar()->sizeHint().height());
    // The title shows the mode, so it is refreshed whenever the layout changes.
    UpdateWindowTitle();
    // The wider editor window must not reach past the screen's edge either.
    if (isVisible())
        if (QScreen* screen = this->screen()) {
            const QRect available = screen->availableGeometry();
            // The window moves only when its frame sticks out, so a window already fully on screen
            // keeps its place.
            if (!available.contains(frameGeometry()))
                move(PlaceInside(frameGeometry().size(), available));
        }
}

void frmMain::UpdateWindowTitle()
{
    QString title = EditorMode() ? QStringLiteral("Quenby - Editor Mode On")
                                 : QStringLiteral("Quenby - Editor Mode Off");
    // For example: "Quenby - Editor Mode On - ruby.gba".
    if (HasOpenRom())
        title += QStringLiteral(" - ") + QFileInfo(filePath).fileName();
    setWindowTitle(title);
}

bool frmMain::EditorMode() const
{
    return mnuEditorMode->isChecked();
}

// ---- Drag and drop -------------------------------------------------------

QString frmMain::DroppedRomPath(const QMimeData* data)
{
    // Exactly one URL is required; a drop of several files is refused.
    if (!data || !data->hasUrls() || data->urls().size() != 1)
        return {};
    const QUrl url = data->urls().first();
    if (!url.isLocalFile())
        return {};
    const QString path = url.toLocalFile();
    // The suffix is lower-cased first, so "ROM.GBA" passes.
    const QString suffix = QFileInfo(path).suffix().toLower();
    // ".bin" is left out: Quenby's door animation files carry it too.
    return suffix == QLatin1String("gba") || suffix == QLatin1String("agb") ? path : QString();
}

bool frmMain::TakeRomDrop(QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both events.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (DroppedRomPath(drag->mimeData()).isEmpty())
            return false;
        // Both enter and move events are accepted, so the cursor keeps showing that a drop is
        // possible.
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QString path = DroppedRomPath(drop->mimeData());
        // Returning false hands other drops to the normal handling: the window's base class, or
        // the text box itself when the event came through eventFilter.
        if (path.isEmpty())
            return false;
        drop->acceptProposedAction();
        // Opened once the drop has ended, so that a message box does not hold
        // up the program the file came from.
        QTimer::singleShot(0, this, [this, path] { OpenRomFile(path); });
        return true;
    }
    default:
        return false;
    }
}

void frmMain::dragEnterEvent(QDragEnterEvent* event)
{
    // This is the same test the text boxes go through, so a drop on the window and a drop on a box
    // behave alike.
    if (!TakeRomDrop(event))
        QMainWindow::dragEnterEvent(event);
}

void frmMain::dragMoveEvent(QDragMoveEvent* event)
{
    if (!TakeRomDrop(event))
        QMainWindow::dragMoveEvent(event);
}

void frmMain::dropEvent(QDropEvent* event)
{
    if (!TakeRomDrop(event))
        QMainWindow::dropEvent(event);
}
