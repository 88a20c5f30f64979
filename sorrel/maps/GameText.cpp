// SPDX-License-Identifier: GPL-2.0-or-later
#include "GameText.h"

#include <array>

namespace {
// One letter per byte; 0 where the set has none.
constexpr std::array<char16_t, 256> GameCharacters()
{
    std::array<char16_t, 256> c {};
    c[0x00] = u' ';
    // The \0 entries leave their bytes without a letter. The string's 43 characters fill bytes
    // 0x01 to 0x2B.
    const char16_t* accented = u"ÀÁÂÇÈÉÊËÌ\0ÎÏÒÓÔŒÙÚÛÑßàá\0çèéêëì\0îïòóôœùúûñºª";
    for (int i = 0; i < 0x2B; ++i)
        c[size_t(0x01 + i)] = accented[i];
    for (int i = 0; i < 10; ++i)
        c[size_t(0xA1 + i)] = char16_t(u'0' + i);
    for (int i = 0; i < 26; ++i) {
        c[size_t(0xBB + i)] = char16_t(u'A' + i);
        c[size_t(0xD5 + i)] = char16_t(u'a' + i);
    }
    c[0xAB] = u'!';
    c[0xAC] = u'?';
    c[0xAD] = u'.';
    c[0xAE] = u'-';
    c[0xB0] = u'…';
    c[0xB4] = u'\'';
    c[0xB5] = u'♂';
    c[0xB6] = u'♀';
    c[0xB8] = u',';
    c[0xBA] = u'/';
    c[0xF0] = u':';
    const char16_t* german = u"ÄÖÜäöü";
    for (int i = 0; i < 6; ++i)
        c[size_t(0xF1 + i)] = german[i];
    return c;
}

// The table is built once at compile time, since GameCharacters is constexpr.
constexpr std::array<char16_t, 256> Characters = GameCharacters();
} // namespace

QString DecodeGameText(QByteArrayView bytes)
{
    QString text;
    for (const char b : bytes) {
        const auto byte = quint8(b);
        // GameTextEnd ends the text and is not shown; the bytes after it are ignored.
        if (byte == GameTextEnd)
            break;
        const char16_t letter = Characters[byte];
        // A byte with no letter shows as two upper-case hex digits in brackets. Byte 0x0A, left
        // empty by the \0 at place 9 of the accented list, becomes "[0A]".
        if (letter != 0 || byte == 0x00)
            text += QChar(letter);
        else
            text += QStringLiteral("[%1]").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
    }
    return text;
}
