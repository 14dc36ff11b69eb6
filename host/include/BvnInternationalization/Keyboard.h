#pragma once

#include <BvnCharacter/GlbLang.h>

/// The user's keyboards. A language that cannot be told is no language.
class QMKHOST_API WGlbKeyBoard
{
public:
    static const WGlbKeyBoard& Instance();

    CGlbLang GetUserDefaultKeyBoardLanguage() const;
    CGlbLang GetCurrentKeyBoardLanguage() const;
    /// The language that typing gives now: English while an East-Asian keyboard's input method passes letters through.
    CGlbLang GetCurrentIMEModeLanguage() const;

    bool IsFarEastKeyBoardInstalled() const;
    bool IsMiddleEastKeyBoardInstalled() const;

private:
    WGlbKeyBoard() = default;
};

/// The current keyboard is East-Asian.
QMKHOST_API bool BavIsFarEastKeyboard();

QMKHOST_API bool BavGetIMEOpenStatus();
QMKHOST_API void BavSetIMEOpenStatus(bool open);

/// The language identifier is Japanese, Korean or Chinese.
QMKHOST_API bool GBavIsFarEastLanguageID(LANGID id);

// How the East-Asian input method converts what is typed: bits of the conversion mode and of the sentence mode.
inline constexpr uint32_t IME_CMODE_NATIVE = 0x1;
inline constexpr uint32_t IME_CMODE_FULLSHAPE = 0x8;
inline constexpr uint32_t IME_CMODE_ROMAN = 0x10;
inline constexpr uint32_t IME_SMODE_PHRASEPREDICT = 0x8;

struct IMEConversionStatus
{
    uint32_t conversion = 0;
    uint32_t sentence = 0;

    friend constexpr bool operator==(const IMEConversionStatus&, const IMEConversionStatus&) = default;
};

QMKHOST_API IMEConversionStatus GAPIGetIMEConversionStatus();
QMKHOST_API void GAPISetFarEastIMEConversionStatus(uint32_t conversion, uint32_t sentence);
