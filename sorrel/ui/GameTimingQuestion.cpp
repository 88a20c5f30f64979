#include "GameTimingQuestion.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QRadioButton>
#include <QSettings>
#include <QVBoxLayout>

TGameTimingQuestion::TGameTimingQuestion(QSettings& settings, QWidget* parent)
    : settings(settings)
    , parent(parent)
{
}

TGameTiming TGameTimingQuestion::Remembered() const
{
    // Anything but "exact" in the settings file is the default.
    return settings.value(QLatin1String(SettingKey)).toString() == QLatin1String("exact")
        ? TGameTiming::Exact
        : TGameTiming::Table;
}

void TGameTimingQuestion::Remember(TGameTiming timing)
{
    settings.setValue(QLatin1String(SettingKey),
        timing == TGameTiming::Exact ? QStringLiteral("exact") : QStringLiteral("table"));
}

std::optional<TGameTiming> TGameTimingQuestion::Ask()
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("GameTimingQuestion"));
    dialog.setWindowTitle(QLatin1String(Caption));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QLatin1String(Question), &dialog));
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

    (Remembered() == TGameTiming::Exact ? exact : table)->setChecked(true);
    (Remembered() == TGameTiming::Exact ? exact : table)->setFocus();
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const TGameTiming chosen = exact->isChecked() ? TGameTiming::Exact : TGameTiming::Table;
    Remember(chosen);
    return chosen;
}
