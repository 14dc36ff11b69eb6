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
