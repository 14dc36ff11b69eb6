#pragma once

#include <span>
#include <string_view>

#include <BvnCharacter/GlbLang.h>

/// The display names of the languages that the writing tools may be asked to install, as the resource keys of their
/// texts. Where a language stands twice, its first row answers.
class LanguageNameTable
{
public:
    struct Row
    {
        std::u16string_view nameKey;
        CGlbLang language;
    };

    static std::span<const Row> Rows();
    /// Empty for a language that the table does not hold.
    static std::u16string_view NameKeyOf(CGlbLang language);
};
