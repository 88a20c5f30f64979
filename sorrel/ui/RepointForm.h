// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "freespace/FreeOffsetAsker.h"

#include <QDialog>
#include <QHash>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class TConfiguration;
class TRom;

// The modal dialog in which the user decides where new data goes: search the
// ROM image for free space and pick a result, or type an offset. It never
// writes to the ROM image. One instance lives as long as the main window and
// keeps the user's settings from one opening to the next.
class TRepointForm : public QDialog, public IFreeOffsetAsker {
    Q_OBJECT

public:
    // rom is searched; configuration gives the search start and byte at every
    // opening through AskFreeOffset. parent: the main window, to centre on.
    TRepointForm(TRom& rom, const TConfiguration& configuration, QWidget* parent = nullptr);

    // Start of the search and its filler byte from the configuration, area unchanged.
    qint32 AskFreeOffset(qint32 size, const QString& caption) override;
    // end -1 leaves the search area setting as the user left it.
    qint32 AskOffset(qint32 start, qint32 end, qint32 size, quint8 searchByte, const QString& caption);

    void setAmount(qint32 amount);
    void setOffset(const QString& text);
    // The last chosen offset, then -1.
    qint32 getLastResult();

    // AskOffset in two halves around showing the dialog, for callers that
    // cannot block: prepare, show, and take the result once it is hidden.
    void PrepareOpening(qint32 start, qint32 end, qint32 size, quint8 searchByte, const QString& caption);
    qint32 TakeResult();

    static constexpr const char* NothingChosenMessage
        = "No offset is chosen yet. Press OK to search for free space and pick one of the results, or choose "
          "Specify and type an offset.";
    static constexpr const char* NoOffsetTypedMessage
        = "No offset is typed under Specify. Type one (decimal, or hexadecimal after \"$\"), or choose \"Seach "
          "for bytes\" and pick a search result.";

    static constexpr int ClientWidth = 270;
    static constexpr int ClientHeight = 380;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void done(int result) override;

private:
    void CreateControls();
    void SetTabOrder();
    void FormCreate();
    void FormShow();
    void FormClose();
    void Chk_Click();
    void Chk_SearchAreaChange();
    void Cmd_OKClick();
    void Lst_ResultSelectionEnds();
    void Lst_ResultDblClick();
    void Txt_OffsetChange();
    void Cmd_RepointClick();
    void SearchFreeSpace();
    void Repoint();
    bool HasSelectedEntry() const;
    // What the user set for the ROM last asked about: a place typed or an
    // area chosen for one ROM means nothing in another.
    struct TRememberedChoice {
        bool Specify = false;
        bool SearchArea = false;
        QString AreaEnd;
        QString Offset;
    };
    TRememberedChoice CurrentChoice() const;
    void ShowChoice(const TRememberedChoice& choice);
    void FollowRom();
    QString choiceRom; // the file the controls' choice was made for
    QHash<QString, TRememberedChoice> choicesOfRoms;

    TRom& rom;
    const TConfiguration& configuration;
    qint32 LastResult = -1;
    bool Repointed = false;

    QRadioButton* Chk_Search = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* Cbo_Byte = nullptr;
    QCheckBox* Chk_SearchArea = nullptr;
    QLineEdit* Txt_From = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* Txt_To = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Txt_Size = nullptr;
    QPushButton* Cmd_OK = nullptr;
    QListWidget* Lst_Result = nullptr;
    QRadioButton* Chk_Specify = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* Txt_Offset = nullptr;
    QPushButton* Cmd_Repoint = nullptr;
};
