// SPDX-License-Identifier: GPL-2.0-or-later
#include "PanelFixture.h"

#include <QComboBox>
#include <QDir>
#include <QImageReader>
#include <QImageWriter>

namespace {

constexpr int Three = AnimatedTestGame::ThreeAnimations;
const QString DuplicateColors
    = QStringLiteral("Export mit dieser Palette nicht möglich, doppelte Farbe in der Palette.");

// Tileset 2's first animation: 12 tiles arranged 4 x 3; steps 0 and 2 show
// one frame, step 1 another. Palettes 0 to 6 have 16 distinct colours each,
// palettes 7 to 15 are all black.
class ImageExchange : public PanelTest {
protected:
    static constexpr int Seed = 12; // AnimatedTestGame::PaletteSeed(Three)

    // Every test starts with the three-animation tileset loaded and an images folder under the
    // program directory. mkpath creates missing parent folders and succeeds when the folder
    // already exists.
    void SetUp() override
    {
        PanelTest::SetUp();
        Load(Three);
        folder = programDir.Dir() + QStringLiteral("images/");
        QDir().mkpath(folder);
    }
    void Export(const QString& name, int filterIndex)
    {
        chooser.FilterAnswers << TFileChoice { folder + name, filterIndex };
        Click("Cmd_SaveImage");
    }
    // Import uses filter 1 unless told otherwise.
    void Import(const QString& name, int filterIndex = 1)
    {
        chooser.FilterAnswers << TFileChoice { folder + name, filterIndex };
        Click("Cmd_LoadImage");
    }
    // Only files are listed, sorted by name, so an image and its palette count as two.
    QStringList FilesInFolder() const { return QDir(folder).entryList(QDir::Files, QDir::Name); }
    // The ".pal" bytes of palette p: blue, green, red, 0 per colour.
    static QByteArray PalBytes(int p, int seed)
    {
        QByteArray bytes;
        for (int c = 0; c < 16; ++c) {
            const quint32 rgb = FixtureRgb(p, c, seed);
            // Colours are packed as 0x00RRGGBB, so the low byte is blue. For example, 0x112233
            // gives 0x33, 0x22, 0x11, 0, and sixteen colours give 64 bytes.
            bytes += char(rgb & 0xFF);
            bytes += char((rgb >> 8) & 0xFF);
            bytes += char((rgb >> 16) & 0xFF);
            bytes += '\0';
        }
        return bytes;
    }
    static QImage Read(const QString& path)
    {
        QImageReader reader(path);
        // The format is read from the content, so the file's extension does not decide how it is
        // decoded.
        reader.setDecideFormatFromContent(true);
        // Converting to RGB32 lets indexed and true-colour files compare pixel by pixel.
        return reader.read().convertToFormat(QImage::Format_RGB32);
    }
    const QList<QByteArray>& Frames() const { return game.threeAnimations[0].frames; }

    QString folder;
};

TEST_F(ImageExchange, ExportedFramesImportBackByteForByte)
{
    const struct {
        int filterIndex;
        const char* typed;
        const char* written;
    } cases[]
        = { { 1, "frame", "frame.bmp" }, { 2, "frame.dib", "frame.dib" }, { 3, "frame.bmp", "frame.png" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        // Reloading undoes the previous case's import into step 1, so every case starts from the
        // game's own frames.
        Load(Three); // fresh frames
        // Palette 3 is the one used below in ExpectedFrame and PalBytes.
        Frame()->Cbo_Palette->setCurrentIndex(3);
        chooser.FilterQuestions.clear();
        Export(QLatin1String(c.typed), c.filterIndex);
        ASSERT_TRUE(ErrorBoxes.isEmpty()) << ErrorBoxes.join('\n').toStdString();
        ASSERT_EQ(chooser.FilterQuestions.size(), 1);
        const auto& asked = chooser.FilterQuestions[0];
        EXPECT_EQ(asked.Kind, ScriptedChooser::DialogKind::Save);
        EXPECT_EQ(asked.Request.Filter, QLatin1String(TSorrelMainForm::SaveImageFilter));
        EXPECT_EQ(asked.Request.DefaultExtension, QStringLiteral(".bmp"));
        // The offered name is built from tileset 2, animation 0, step 0.
        EXPECT_TRUE(asked.Request.FileName.endsWith(QStringLiteral("/Tileset2_Anim0_Step0")))
            << asked.Request.FileName.toStdString();

        const QString image = folder + QLatin1String(c.written);
        EXPECT_EQ(Read(image), ExpectedFrame(Frames()[0], 4, 3, 3, Seed));
        // A palette file is written next to the image. Together they are the two files counted on
        // the next line.
        EXPECT_EQ(ReadWholeFile(TGFX::PaletteFileOf(image)), PalBytes(3, Seed));
        EXPECT_EQ(FilesInFolder().size(), 2) << FilesInFolder().join(' ').toStdString();

        // Into step 1, which showed another frame.
        Bar("SBar_AnimStep")->setValue(1);
        Import(QLatin1String(c.written), c.filterIndex);
        ASSERT_TRUE(ErrorBoxes.isEmpty()) << ErrorBoxes.join('\n').toStdString();
        EXPECT_EQ(chooser.FilterQuestions.last().Kind, ScriptedChooser::DialogKind::Open);
        EXPECT_EQ(
            chooser.FilterQuestions.last().Request.Filter, QLatin1String(TSorrelMainForm::LoadImageFilter));
        // The open dialog starts in the folder of the last image, with a name for step 1, the step
        // now shown.
        EXPECT_TRUE(chooser.FilterQuestions.last().Request.FileName.endsWith(
            QStringLiteral("images/Tileset2_Anim0_Step1")))
            << "the folder of the last image";
        // Step 1 now holds frame 0's bytes, step 0 keeps its own, and only animation 0 is marked
        // as changed.
        EXPECT_EQ(FrameOf(0, 1), Frames()[0]);
        EXPECT_EQ(FrameOf(0, 0), Frames()[0]);
        EXPECT_TRUE(Anim(0).ImagesChanged);
        EXPECT_FALSE(Anim(1).ImagesChanged);
        EXPECT_EQ(Picture("AnimImage"), ExpectedFrame(Frames()[0], 4, 3, 3, Seed));
        // Img_Tile shows the frame's top-left 8 x 8 tile.
        EXPECT_EQ(Picture("Img_Tile"), ExpectedFrame(Frames()[0], 4, 3, 3, Seed).copy(0, 0, 8, 8));
        // Emptying the folder keeps the two-file count right for the next case.
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
    }
    EXPECT_TRUE(messages.Messages.isEmpty());
}

TEST_F(ImageExchange, AnImageWithFewerTilesReplacesOnlyTheFirstTiles)
{
    Export(QStringLiteral("frame.png"), 3);
    // The left 16 x 8 pixels are two tiles of the exported frame, and they get the same palette.
    Read(folder + "frame.png").copy(0, 0, 16, 8).save(folder + "two.png");
    WriteWholeFile(folder + "two.pal", ReadWholeFile(folder + "frame.pal"));
    Bar("SBar_AnimStep")->setValue(1);
    Import(QStringLiteral("two.png"), 3);
    // Two tiles of 32 bytes each make 64 bytes taken from frame 0. The rest of step 1 keeps its
    // own frame.
    EXPECT_EQ(FrameOf(0, 1), Frames()[0].left(64) + Frames()[1].mid(64));
    EXPECT_EQ(Anim(0).Width, 4) << "shown with the animation's own width";
    // A width of 4 tiles and a height of 3 tiles give 32 x 24 pixels.
    EXPECT_EQ(Picture("AnimImage").size(), QSize(32, 24));
}

// JPEG colours are not exact: a pixel imports as the palette colour it decodes to.
TEST_F(ImageExchange, JpegFilesExportAndImport)
{
    // Filter 4 adds the .jpg extension, and a palette file is written here as for the other
    // formats.
    Export(QStringLiteral("frame"), 4);
    EXPECT_EQ(Read(folder + "frame.jpg").size(), QSize(32, 24));
    EXPECT_TRUE(QFileInfo::exists(folder + "frame.pal"));

    // At 32 x 24 pixels, the flat picture covers the animation's 12 tiles.
    QImage flat(32, 24, QImage::Format_RGB32);
    flat.fill(QColor(200, 96, 48));
    QImageWriter writer(folder + "flat.jpg", "jpg");
    writer.setQuality(100);
    ASSERT_TRUE(writer.write(flat));
    const QImage decoded = Read(folder + "flat.jpg");
    const QRgb color = decoded.pixel(0, 0);
    for (int y = 0; y < decoded.height(); ++y)
        for (int x = 0; x < decoded.width(); ++x)
            ASSERT_EQ(decoded.pixel(x, y), color) << "a flat JPEG decodes flat";
    // Colour 5 is the decoded colour; the others are greys that differ from it.
    QByteArray pal;
    for (int n = 0; n < 16; ++n) {
        const QRgb c = n == 5 ? color : qRgb(n, n, n);
        // The bytes go blue, green, red, 0, in the same order as PalBytes.
        pal += char(qBlue(c));
        pal += char(qGreen(c));
        pal += char(qRed(c));
        pal += '\0';
    }
    WriteWholeFile(folder + "flat.pal", pal);
    Import(QStringLiteral("flat.jpg"), 4);
    ASSERT_TRUE(ErrorBoxes.isEmpty()) << ErrorBoxes.join('\n').toStdString();
    // Every pixel becomes colour 5 and two pixels share a byte, which gives 0x55. Twelve tiles of
    // 32 bytes make 384 bytes.
    EXPECT_EQ(FrameOf(0, 0), QByteArray(12 * 32, '\x55'));
    EXPECT_TRUE(Anim(0).ImagesChanged);
}

TEST_F(ImageExchange, CancelledDialogsChangeNothing)
{
    // Playback is started before each dialog, so the test can see that it is stopped even when the
    // dialog is cancelled.
    Click("Cmd_PlayAnim");
    chooser.FilterAnswers << std::nullopt;
    Click("Cmd_SaveImage");
    EXPECT_FALSE(Timer()->isActive()) << "the export stops playback first";
    EXPECT_EQ(Text("Cmd_PlayAnim"), QStringLiteral("Play Anim"));
    EXPECT_TRUE(FilesInFolder().isEmpty());

    Click("Cmd_PlayAnim");
    chooser.FilterAnswers << std::nullopt;
    Click("Cmd_LoadImage");
    EXPECT_FALSE(Timer()->isActive()) << "the import stops playback first";
    // Both dialogs were shown even though both were cancelled.
    EXPECT_EQ(chooser.FilterQuestions.size(), 2);
    EXPECT_EQ(FrameOf(0, 0), Frames()[0]);
    EXPECT_FALSE(Anim(0).ImagesChanged);
    EXPECT_TRUE(ErrorBoxes.isEmpty());
    EXPECT_TRUE(messages.Messages.isEmpty());
}

TEST_F(ImageExchange, AFileThatCannotBeReadIsReportedAndChangesNothing)
{
    Export(QStringLiteral("good.png"), 3);
    // bad.png is text with a usable palette beside it, while lonely.png is a valid image without a
    // palette.
    WriteWholeFile(folder + "bad.png", QByteArray("this is no picture"));
    WriteWholeFile(folder + "bad.pal", ReadWholeFile(folder + "good.pal"));
    WriteWholeFile(folder + "lonely.png", ReadWholeFile(folder + "good.png"));
    Bar("SBar_AnimStep")->setValue(1);

    Import(QStringLiteral("bad.png"), 3);
    // An unreadable image gives an error box that names the file, and no message.
    ASSERT_EQ(ErrorBoxes.size(), 1);
    EXPECT_TRUE(ErrorBoxes[0].contains(folder + "bad.png")) << ErrorBoxes[0].toStdString();
    EXPECT_TRUE(messages.Messages.isEmpty());

    Import(QStringLiteral("lonely.png"), 3);
    // A missing palette is reported as a message, so the box count stays at one.
    EXPECT_EQ(messages.Errors(), QStringList { "The Palette file is missing.\n\r" + folder + "lonely.pal" });
    EXPECT_EQ(ErrorBoxes.size(), 1);

    // Neither failed import touched step 1. The preview still shows it with palette 0, the palette
    // in use from SetUp.
    EXPECT_EQ(FrameOf(0, 1), Frames()[1]);
    EXPECT_FALSE(Anim(0).ImagesChanged);
    EXPECT_EQ(Picture("AnimImage"), ExpectedFrame(Frames()[1], 4, 3, 0, Seed));
    EXPECT_EQ(state->FrameGfx.WidthInTiles, 4);
}

TEST_F(ImageExchange, AFileThatCannotBeWrittenIsReportedWithoutAPaletteFile)
{
    // The missing subfolder is not created, so writing fails and no palette file appears either.
    Export(QStringLiteral("missing/frame.png"), 3);
    ASSERT_EQ(ErrorBoxes.size(), 1);
    EXPECT_TRUE(ErrorBoxes[0].contains(QStringLiteral("missing/frame.png"))) << ErrorBoxes[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder + "missing/frame.pal"));
}

TEST_F(ImageExchange, APaletteWithRepeatedColoursCannotBeExported)
{
    Frame()->Cbo_Palette->setCurrentIndex(9); // all black
    // Refused once a format that keeps colours only is chosen (an indexed PNG keeps the numbers).
    Export(QStringLiteral("frame.png"), 3);
    // Palette 9 is refused with the duplicate-colour message, and nothing is written.
    EXPECT_EQ(messages.Errors(), QStringList { DuplicateColors });
    EXPECT_TRUE(FilesInFolder().isEmpty());

    Frame()->Cbo_Palette->setCurrentIndex(0);
    Export(QStringLiteral("frame.png"), 3);
    // Palette 0 has sixteen distinct colours, so the same export writes both files.
    EXPECT_EQ(FilesInFolder(), QStringList({ "frame.pal", "frame.png" }));
}

} // namespace
