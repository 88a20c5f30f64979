// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>

// The demo ROM: a 16 MiB FireRed-shaped image (game code BPRE) made only of
// the demo's own code and drawings. Deterministic: every call gives the same bytes.
QByteArray MakeDemoRom();
