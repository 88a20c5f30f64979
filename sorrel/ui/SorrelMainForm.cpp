#include "SorrelMainForm.h"

#include "CommandGuard.h"
#include "PictureFormats.h"
#include "config/Configuration.h"
#include "rom/FileChooser.h"
#include "rom/Rom.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QUrl>

TSorrelMainForm::TSorrelMainForm(
    TRom& rom, TConfiguration& configuration, IFileChooser& romChooser, QWidget* parent)
    : QWidget(parent,
        Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
            | Qt::MSWindowsFixedSizeDialogHint)
    , rom(rom)
    , configuration(configuration)
    , romChooser(romChooser)
{
    setObjectName(QStringLiteral("SorrelMainForm"));
    setWindowTitle(QLatin1String(Caption));
    setFixedSize(ClientWidth, ClientHeight);
    CreateControls();
    ConnectEvents();
    FormCreate();
}

TSorrelMainForm::~TSorrelMainForm() = default;

void TSorrelMainForm::ConnectEvents()
{
    connect(
        Cmd_LoadRom, &QPushButton::clicked, this, [this] { Guarded(&TSorrelMainForm::Cmd_LoadRomClick); });
    connect(Label10, &QLabel::linkActivated, this, [this] { Guarded(&TSorrelMainForm::Label10Click); });
    connect(Spin_AnimationNumber, &QSpinBox::valueChanged, this,
        [this] { RunGuarded(this, [this] { Spin_AnimationNumberChange(Spin_AnimationNumber); }); });
}

void TSorrelMainForm::Guarded(void (TSorrelMainForm::*handler)())
{
    RunGuarded(this, [this, handler] { (this->*handler)(); });
}

void TSorrelMainForm::FormCreate()
{
    rom.SupportedRomCodes = QLatin1String(TRom::DefaultSupportedRomCodes);
    // The image dialogs offer ".dib"; Qt reads and writes it as a Windows bitmap.
    RegisterPictureFormat(QStringLiteral("dib"), QStringLiteral("Device Intependent Bitmap"), "BMP");
    // The palette frame is built here, inside Grp_TileEditing, once it exists.
    const int displaySize = SBar_Size->value();
    Img_Tile_Small->resize(8 * displaySize, 8 * displaySize);
    QPixmap tile(8, 8);
    tile.fill(Qt::black);
    Img_Tile->setPixmap(tile);
    Img_Tile_Small->setPixmap(tile);
}

void TSorrelMainForm::Cmd_LoadRomClick()
{
    rom.CloseFile();
    rom.OpenWithDialog(romChooser);
    if (!rom.Opened)
        return;

    configuration.LoadConfiguration();
    ForgetLoadedTileset();

    Spin_TilesetNumber->setValue(0);
    Cmd_Add->setEnabled(false);
    Cmd_Remove->setEnabled(false);
    SetAmountOfAnimations(0);

    const bool installed
        = rom.ReadHexString(configuration.animate_tiles + 16, 6) == QLatin1String(InstalledRoutineSignature);
    Cmd_InsertRoutine->setEnabled(!installed);
    Cmd_LoadAnimations->setEnabled(installed);
}

void TSorrelMainForm::ForgetLoadedTileset()
{
    // The loaded tileset of the animation state gets number -1 here, so that
    // the next Load Animations reads it again; the window holds no animation
    // state yet.
}

void TSorrelMainForm::SetAmountOfAnimations(int count)
{
    const bool any = count >= 1;
    {
        // The selection below is run explicitly, once, as the last step of setting the number.
        const QSignalBlocker block(Spin_AnimationNumber);
        Spin_AnimationNumber->setMaximum(count >= 2 ? count - 1 : 0);
    }
    Spin_AnimationNumber->setEnabled(count >= 2);
    SBar_AnimStep->setEnabled(any);
    {
        const QSignalBlocker block(Spin_AnimationNumber);
        Spin_AnimationNumber->setValue(0);
    }
    if (any)
        Spin_AnimationNumberChange(Spin_AnimationNumber);

    // Frame_Palette joins these when the palette frame is built.
    for (QWidget* w : std::initializer_list<QWidget*> { Cmd_PlayAnim, SBar_Size, Cmd_SaveImage, Cmd_LoadImage,
             Cmd_SaveAnimations, Chk_Edit, Cmd_Remove })
        w->setEnabled(any);
    for (QWidget* w : std::initializer_list<QWidget*> {
             AnimImage, Grp_AnimPreview, Shp_SelectedTile, Img_Tile, Img_Tile_Small })
        w->setVisible(any);
    Lbl_NoAnimations->setVisible(!any);
    SetAnimOptionsEnabled(any);
}

void TSorrelMainForm::SetAnimOptionsEnabled(bool enabled)
{
    // Chk_Palette only shows the palette flag; it is never enabled.
    for (QWidget* w : std::initializer_list<QWidget*> { SBar_Speed, Spin_AnimStep, Spin_AnimSlot,
             Spin_StartTile, Spin_TileAmount, Chk_Rotation, Chk_hasSpezPart, Chk_isSpezPart, Cmd_Apply })
        w->setEnabled(enabled);
}

void TSorrelMainForm::Spin_AnimationNumberChange(QSpinBox* sender)
{
    if (!SBar_AnimStep->isEnabled())
        return;
    // Selecting animation sender->value() fills the option panel and draws the
    // preview from the animation state, which the window does not hold yet.
    Q_UNUSED(sender);
}

void TSorrelMainForm::Label10Click()
{
    QDesktopServices::openUrl(QUrl(QLatin1String(MakersHomePage)));
}
