// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QSpinBox>
#include <functional>

// The tileset number box: takes a number, or "$" and the offset of a
// tileset header (a header outside the table is named so most easily),
// which becomes that tileset's number.
class TTilesetNumberSpin : public QSpinBox {
public:
    using TNumberOfHeader = std::function<int(qint64 offset)>; // -1: no tileset's header there

    explicit TTilesetNumberSpin(QWidget* parent = nullptr);
    void SetNumberOfHeader(TNumberOfHeader lookup) { numberOfHeader = std::move(lookup); }

protected:
    QValidator::State validate(QString& text, int& pos) const override;
    int valueFromText(const QString& text) const override;

private:
    // The tileset a "$" text names, or -1.
    int NumberOf(const QString& text) const;

    TNumberOfHeader numberOfHeader;
};
