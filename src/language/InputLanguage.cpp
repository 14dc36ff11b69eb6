#include <BvnInternationalization/Keyboard.h>

#include "core/TextImp.h"

CGlbLang TextImp::DetermineDefaultLang() const
{
    const WGlbKeyBoard& keyboard = WGlbKeyBoard::Instance();
    const CGlbLang language = keyboard.GetCurrentKeyBoardLanguage();
    return language.IsFarEast() ? keyboard.GetCurrentIMEModeLanguage() : language;
}
