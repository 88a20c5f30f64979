// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArrayView>
#include <QList>

// One piece of the demo game's assembled THUMB code and where it goes.
struct TDemoCodeBlob {
    const char* Name;
    quint32 Address; // GBA address
    QByteArrayView Bytes;
};

QList<TDemoCodeBlob> DemoCodeBlobs();
