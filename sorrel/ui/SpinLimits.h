// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

class QSpinBox;

// The limits of an option panel spin edit bind what the user enters, not a
// value loaded from the ROM: a header value outside them is shown as it is,
// so that Apply keeps it, until the user changes it or the limits change.

// Makes the spin edit hold what the user enters to its limits (once, when
// it is created).
void HoldEnteredValuesToLimits(QSpinBox* spin);

// The limits for what the user enters; a shown loaded value is held to them.
void SetEntryLimits(QSpinBox* spin, int minimum, int maximum);

// Shows a value loaded from the ROM, inside the limits or not.
void ShowLoadedValue(QSpinBox* spin, int value);
