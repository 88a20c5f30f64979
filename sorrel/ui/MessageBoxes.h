// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// Routes ShowInfo/ShowError to modal message boxes captioned "Info" and
// "Error", and AskYesNo to one captioned "Confirm" with Yes and No buttons.
void InstallMessageBoxes();
