/*
 * Reads and writes integer and boolean settings in an INI file in the user's configuration folder,
 * through the Windows private profile calls. Functions for single settings pass a fixed key to the
 * generic ones, which handle booleans as the integers 1 and 0. Every access gets its path from
 * TXTINIEnsureFile, so even a first read creates the file.
 */
#include "core/IniFile.h"

#include <BvnConfig/Folders.h>
#include <BvnUtils/SystemIO.h>
#include <QmkTxt/Settings.h>
#include <Windows/Profile.h>

const BvnPlatform::BvnStringT& TXTINIEnsureFile()
{
    // Initialising a local static runs the lambda once, even when several threads make the first
    // call together.
    static const BvnPlatform::BvnStringT kPath = [] {
        BvnPlatform::BvnStringT path = SystemIO::Path::Combine(GetUserProfileConfigDir(), u"BavinTxt.ini");
        // Without the file, reads give their defaults and writes report their own failure.
        UTLCreateUnicodeIniFile(path);
        return path;
    }();
    return kPath;
}

int32_t TXTINIGetInt(const IniKey& key, int32_t defaultValue)
{
    return GetPrivateProfileIntW(key.section, key.name, defaultValue, TXTINIEnsureFile());
}

int32_t TXTINIGetInt(const IniSetting& setting)
{
    // The setting converts to its IniKey base here, which selects the overload with two arguments.
    return TXTINIGetInt(setting, setting.defaultValue);
}

bool TXTINIGetBool(const IniKey& key, bool defaultValue)
{
    // Any number other than 0 reads as true, so a hand-written 2 does as well.
    return TXTINIGetInt(key, defaultValue ? 1 : 0) != 0;
}

bool TXTINIWriteInt(const IniKey& key, int32_t value)
{
    return WritePrivateProfileStringW(key.section, key.name, BvnPlatform::FormatInt(value), TXTINIEnsureFile());
}

bool TXTINIWriteBool(const IniKey& key, bool value)
{
    return TXTINIWriteInt(key, value ? 1 : 0);
}

bool TXTINIWriteSAEnabled(bool enabled)
{
    return TXTINIWriteBool(IniKeys::kSpellAssistEnabled, enabled);
}

bool TXTINIWriteSAVisibility(SA_ERROR_VISIBILITY_TYPE visibility)
{
    // Only AllFrames is stored as 1; any other visibility becomes 0.
    return TXTINIWriteBool(IniKeys::kVisibleInAllTextFrames, visibility == SA_ERROR_VISIBILITY_TYPE::AllFrames);
}

bool TXTINIWriteSACorrectsToTypeAssist(bool on)
{
    return TXTINIWriteBool(IniKeys::kAddCorrectionsToTypeAssist, on);
}

bool TXTINIWriteSAMaxSuggestions(int32_t count)
{
    return TXTINIWriteInt(IniKeys::kMaxAlternatives, count);
}

bool TXTINIWriteSAShowIgnoreMarkup(bool on)
{
    return TXTINIWriteBool(IniKeys::kShowIgnoredWords, on);
}

bool TXTINIGetEditDialogShowToolbar(bool defaultValue)
{
    return TXTINIGetBool(IniKeys::kShowToolbar, defaultValue);
}

bool TXTINIWriteEditDialogShowToolbar(bool on)
{
    return TXTINIWriteBool(IniKeys::kShowToolbar, on);
}

bool TXTINIGetEditDialogShowFonts(bool defaultValue)
{
    return TXTINIGetBool(IniKeys::kShowFonts, defaultValue);
}

bool TXTINIWriteEditDialogShowFonts(bool on)
{
    return TXTINIWriteBool(IniKeys::kShowFonts, on);
}
