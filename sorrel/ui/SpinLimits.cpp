// SPDX-License-Identifier: GPL-2.0-or-later
#include "SpinLimits.h"

#include <QSpinBox>
#include <QVariant>
#include <algorithm>

namespace {
// Dynamic properties on the spin edit itself hold its entry limits and its loaded value, so these
// free functions keep no state of their own and every spin edit carries its own.
constexpr const char* MinimumProperty = "entryMinimum";
constexpr const char* MaximumProperty = "entryMaximum";
constexpr const char* LoadedProperty
    = "loadedValue"; // invalid once the shown value is no longer the loaded one

int EntryMinimum(const QSpinBox* spin)
{
    return spin->property(MinimumProperty).toInt();
}
int EntryMaximum(const QSpinBox* spin)
{
    return spin->property(MaximumProperty).toInt();
}

void ForgetLoadedValue(QSpinBox* spin)
{
    // The loaded value is cleared before setRange, so the valueChanged that setRange emits when it
    // moves the value inside finds nothing valid and does not call back into this function.
    spin->setProperty(LoadedProperty, QVariant());
    spin->setRange(EntryMinimum(spin), EntryMaximum(spin)); // the spin edit moves its value inside
}
} // namespace

void HoldEnteredValuesToLimits(QSpinBox* spin)
{
    // The range the spin edit has at this moment becomes its entry limits, so set that range
    // before calling this.
    spin->setProperty(MinimumProperty, spin->minimum());
    spin->setProperty(MaximumProperty, spin->maximum());
    QObject::connect(spin, &QSpinBox::valueChanged, spin, [spin](int value) {
        const QVariant loaded = spin->property(LoadedProperty);
        // Only a change away from the loaded value ends it. With limits 0..15 and loaded 20, the
        // range is 0..20; stepping to 19 forgets 20 and narrows the range to 0..15, which moves 19
        // to 15.
        if (loaded.isValid() && loaded.toInt() != value)
            ForgetLoadedValue(spin);
    });
}

void SetEntryLimits(QSpinBox* spin, int minimum, int maximum)
{
    spin->setProperty(MinimumProperty, minimum);
    spin->setProperty(MaximumProperty, maximum);
    ForgetLoadedValue(spin);
}

void ShowLoadedValue(QSpinBox* spin, int value)
{
    // Cleared first: setRange may move an earlier loaded value and emit valueChanged, which would
    // otherwise call ForgetLoadedValue.
    spin->setProperty(LoadedProperty, QVariant());
    // The range is widened just enough to take the value: limits 0..15 and value -3 give -3..15.
    spin->setRange(std::min(EntryMinimum(spin), value), std::max(EntryMaximum(spin), value));
    // Stored before setValue, so the valueChanged that setValue emits matches it and keeps it.
    spin->setProperty(LoadedProperty, value);
    spin->setValue(value);
}
