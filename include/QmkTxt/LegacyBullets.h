#pragma once

#include <QmkTxt/KernInfo.h>
#include <QmkTxt/LevelStyle.h>

#include <BvnCharacter/GlbChar.h>

#include <cstddef>
#include <cstdint>

/// What the bullet records of all older documents hold. Each record's kStoredSize is its length in a document.
struct TXT_LegacyBullet
{
    int32_t levelOn = 0;
    int32_t multiColor = 0;
    WFNT_FontInfo font;
    TXT_KernInfo kern;
    bool hasFill = false;    ///< A fill follows the record in the document.
    bool hasOutline = false; ///< An outline follows the record, after the fill.
};

struct TXT_Bullet_V7 : TXT_LegacyBullet
{
    static constexpr size_t kStoredSize = 64;

    char16_t symbolChar = 0; ///< In the symbol code page.
};

struct TXT_Bullet_V8 : TXT_LegacyBullet
{
    static constexpr size_t kStoredSize = 72;

    char16_t symbolChar = 0; ///< In the symbol code page.
};

struct TXT_Bullet_V9 : TXT_LegacyBullet
{
    static constexpr size_t kStoredSize = 72;

    CGlbChar bulletChar;
};

struct WTXT_Bullet_V10 : TXT_LegacyBullet
{
    static constexpr size_t kStoredSize = 48;

    CGlbChar bulletChar;
    int32_t firstCharIndent = 0;
};

struct WTXT_Bullet_V11 : TXT_LegacyBullet
{
    static constexpr size_t kStoredSize = 64;

    CGlbChar bulletChar;
    int32_t firstCharIndent = 0;
    int32_t hanging = 0;
};
