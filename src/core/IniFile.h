#pragma once

#include <BvnPlatform/String.h>

#include <cstdint>

/// Where a setting stands in the engine's INI file.
struct IniKey
{
    std::u16string_view section;
    std::u16string_view name;
};

/// A setting whose default is the engine's to choose.
struct IniSetting : IniKey
{
    int32_t defaultValue = 0;
};

namespace IniKeys {

inline constexpr std::u16string_view kSpellAssist = u"SpellAssist";
inline constexpr IniSetting kSpellAssistEnabled{{kSpellAssist, u"Enabled"}, 1};
inline constexpr IniSetting kVisibleInAllTextFrames{{kSpellAssist, u"VisibleInAllTextFrames"}, 0};
inline constexpr IniSetting kAddCorrectionsToTypeAssist{{kSpellAssist, u"AddCorrectionsToTypeAssistRules"}, 0};
inline constexpr IniSetting kMaxAlternatives{{kSpellAssist, u"MaxAlternativesToDisplay"}, 10};
inline constexpr IniSetting kShowIgnoredWords{{kSpellAssist, u"ShowIgnoredWords"}, 1};
/// Only a user or an installer writes this one.
inline constexpr IniSetting kHyphenEnabled{{kSpellAssist, u"HyphenEnabled"}, 1};

inline constexpr std::u16string_view kTextEditDialog = u"TextEditDialog";
inline constexpr IniKey kShowToolbar{kTextEditDialog, u"ShowToolbar"};
/// Existing files have the key in this spelling.
inline constexpr IniKey kShowFonts{kTextEditDialog, u"ShowFoNTS_TXT"};

} // namespace IniKeys

/// The file's path. The first call fixes it for the life of the process and makes the file.
const BvnPlatform::BvnStringT& TXTINIEnsureFile();

// Nothing is cached: every call goes to the file.
int32_t TXTINIGetInt(const IniKey& key, int32_t defaultValue);
int32_t TXTINIGetInt(const IniSetting& setting);
bool TXTINIGetBool(const IniKey& key, bool defaultValue);
bool TXTINIWriteInt(const IniKey& key, int32_t value);
bool TXTINIWriteBool(const IniKey& key, bool value);
