// SPDX-License-Identifier: GPL-2.0-or-later
#include "GameTimingQuestion.h"

#include <QCryptographicHash>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QRadioButton>
#include <QSettings>
#include <QVBoxLayout>

TGameTimingQuestion::TGameTimingQuestion(QSettings& settings, QWidget* parent)
    : settings(settings)
    , parent(parent)
{
}

// A path holds characters a settings key cannot: its digest stands for it.
QString TGameTimingQuestion::KeyOf(const QString& romFile)
{
    // Using the absolute path lets a relative and an absolute name of the same file share one key.
    const QByteArray path = QFileInfo(romFile).absoluteFilePath().toUtf8();
    // The key is the group, a slash, then the 40 hex digits of the SHA-1, a form any path maps to.
    return QLatin1String(SettingGroup) + QLatin1Char('/')
        + QString::fromLatin1(QCryptographicHash::hash(path, QCryptographicHash::Sha1).toHex());
}

TGameTiming TGameTimingQuestion::Remembered(const QString& romFile) const
{
    // Anything but "exact" in the settings file is the default.
    return settings.value(KeyOf(romFile)).toString() == QLatin1String("exact") ? TGameTiming::Exact
                                                                                : TGameTiming::Table;
}

void TGameTimingQuestion::Remember(const QString& romFile, TGameTiming timing)
{
    // Stored as words that Remembered reads back; anything other than "exact" reads as Table.
    settings.setValue(
        KeyOf(romFile), timing == TGameTiming::Exact ? QStringLiteral("exact") : QStringLiteral("table"));
}

std::optional<TGameTiming> TGameTimingQuestion::Ask(const QString& romFile)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("GameTimingQuestion"));
    dialog.setWindowTitle(QLatin1String(Caption));
    // Every widget is a child of the dialog on the stack, so all of them are freed when Ask
    // returns.
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QLatin1String(Question), &dialog));
    // Both radio buttons have the dialog as parent, and Qt makes sibling radio buttons exclusive,
    // so after the preset below exactly one is checked.
    auto* table = new QRadioButton(QLatin1String(TableChoice), &dialog);
    table->setObjectName(QStringLiteral("Opt_TableTiming"));
    auto* exact = new QRadioButton(QLatin1String(ExactChoice), &dialog);
    exact->setObjectName(QStringLiteral("Opt_ExactTiming"));
    layout->addWidget(table);
    layout->addWidget(exact);
    auto* explanation = new QLabel(QLatin1String(Explanation), &dialog);
    explanation->setWordWrap(true);
    layout->addWidget(explanation);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    // The last answer for this ROM is checked and focused; a ROM never asked about starts at
    // Table.
    const TGameTiming remembered = Remembered(romFile);
    (remembered == TGameTiming::Exact ? exact : table)->setChecked(true);
    (remembered == TGameTiming::Exact ? exact : table)->setFocus();
    // Cancelling leaves the remembered choice as it was.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const TGameTiming chosen = exact->isChecked() ? TGameTiming::Exact : TGameTiming::Table;
    // Only an accepted answer is remembered, so the next Ask for the same ROM starts at it.
    Remember(romFile, chosen);
    return chosen;
}
