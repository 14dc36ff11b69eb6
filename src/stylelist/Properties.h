#pragma once

#include <array>
#include <memory>

#include <BvnFOM/Fill.h>
#include <BvnFOM/Outline.h>
#include <QmkTxt/Attributes.h>
#include <QmkTxt/LevelStyle.h>

#include "attributes/ParagraphGroups.h"
#include "stylelist/Property.h"

struct TXT_LegacyFontInfo;

// The twelve kinds of property.

/// What the kinds share: their bit, and how to see another property as their own.
template <class Self, PropertyKind Kind>
class PropertyOf : public WPROPERTY
{
public:
    static const Self& Cast(const WPROPERTY& property) { return static_cast<const Self&>(property); }
    static Self& Cast(WPROPERTY& property) { return static_cast<Self&>(property); }

    std::unique_ptr<WPROPERTY> Clone(BvnFOM::IDuplicationContext*) const override
    {
        return std::make_unique<Self>(Cast(*this));
    }

protected:
    PropertyOf() : WPROPERTY(Kind) {}
};

// Fills and outlines

class WPROPFill final : public PropertyOf<WPROPFill, PropertyKind::Fill>
{
public:
    /// Keeps a copy of the handle, which may be null.
    explicit WPROPFill(const WFillHandle* fill = nullptr);
    WPROPFill(const WPROPFill& other) : WPROPFill(other.GetFill()) {}
    std::unique_ptr<WPROPERTY> Clone(BvnFOM::IDuplicationContext* context) const override;

    const WFillHandle* GetFill() const { return m_fill.get(); }

    bool SameContentsAs(const WPROPERTY& other) const override;
    bool AppliesAlike(const WPROPERTY& other) const override;
    size_t Hash() const override;
    /// A uniform fill without a valid colour becomes black.
    void Settle() override;
    /// Settles the fill first, so that it becomes black here too.
    void ApplyToCharacterStyle(CharacterStyle& style);
    void ApplyToAttributes(TXT_Attributes& attributes) override { ApplyToCharacterStyle(attributes); }
    void ApplyInherited(TXT_Attributes& attributes) override { ApplyToCharacterStyle(attributes); }
    bool RemapFillAndOutline(void* context, HandleRemapCallback remapFill, HandleRemapCallback) override;

private:
    bool WriteFields(StyleStreamWriter& out, int level) const override;
    bool ReadFields(StyleStreamReader& in, int level, uint32_t codePage) override;
    void WriteArchiveFields(AbstractFileStream& stream, int level) const override;
    void ReadArchiveFields(AbstractFileStream& stream, int level) override;

    std::unique_ptr<WFillHandle> m_fill;
};

class WPROPOutline final : public PropertyOf<WPROPOutline, PropertyKind::Outline>
{
public:
    /// Keeps a copy of the handle, which may be null.
    explicit WPROPOutline(const WOutlineHandle* outline = nullptr);
    WPROPOutline(const WPROPOutline& other) : WPROPOutline(other.GetOutline()) {}
    std::unique_ptr<WPROPERTY> Clone(BvnFOM::IDuplicationContext* context) const override;

    const WOutlineHandle* GetOutline() const { return m_outline.get(); }

    /// By the identity of the host's outline, not by its values.
    bool SameContentsAs(const WPROPERTY& other) const override;
    /// By the values.
    bool AppliesAlike(const WPROPERTY& other) const override;
    size_t Hash() const override;
    void ApplyToCharacterStyle(CharacterStyle& style) const;
    void ApplyToAttributes(TXT_Attributes& attributes) override { ApplyToCharacterStyle(attributes); }
    void ApplyInherited(TXT_Attributes& attributes) override { ApplyToCharacterStyle(attributes); }
    bool RemapFillAndOutline(void* context, HandleRemapCallback, HandleRemapCallback remapOutline) override;

private:
    bool WriteFields(StyleStreamWriter& out, int level) const override;
    bool ReadFields(StyleStreamReader& in, int level, uint32_t codePage) override;
    void WriteArchiveFields(AbstractFileStream& stream, int level) const override;
    void ReadArchiveFields(AbstractFileStream& stream, int level) override;

    std::unique_ptr<WOutlineHandle> m_outline;
};

// Fonts

/// The fields of one language category's font.
enum class FontField : uint8_t
{
    TypeNum = 1 << 0,
    Size = 1 << 1,
    Weight = 1 << 2, ///< With the slant.
    Underline = 1 << 3,
    Overline = 1 << 4,
    Strikeout = 1 << 5,
    Script = 1 << 6,
    Effect = 1 << 7,
};
using FontFields = BvnPlatform::Flags<FontField>;
/// Every field of a font.
inline constexpr FontFields kAllFontFields = FontFields::FromWord(0xFF);

class WPROPFont final : public PropertyOf<WPROPFont, PropertyKind::Font>
{
public:
    /// The defined fields, indexed by language category.
    using Defined = std::array<FontFields, CharacterStyle::Languages.size()>;

    WPROPFont() = default;
    explicit WPROPFont(const TXT_Attributes& attributes);
    /// As it was stored: its numbers are not this system's until RemapFonts.
    WPROPFont(const TXT_FontInfo& stored, const Defined& defined) : m_fonts(stored), m_defined(defined), m_loaded(true)
    {}

    const TXT_FontInfo& GetFontInfo() const { return m_fonts; }
    FontFields GetDefined(CGlbLang language) const { return m_defined[static_cast<size_t>(language.GetLangCat())]; }
    const Defined& GetDefinedFlags() const { return m_defined; }
    /// Read from a document, and its numbers not yet this system's.
    bool IsLoaded() const { return m_loaded; }

    /// Undefined values do not count.
    bool SameContentsAs(const WPROPERTY& other) const override;
    /// Every value counts, and every bit of the type styles.
    bool AppliesAlike(const WPROPERTY& other) const override;
    void Settle() override { Resolve(); }
    size_t Hash() const override;

    bool IsComplete() const override;
    /// A category other than the Latin one counts only when its font is really of that script.
    bool IsCompleteForFonts() const;
    bool NeedsParent() const override { return !IsCompleteForFonts(); }
    void FillMissingFrom(const WPROPERTY& other) override;

    void ApplyToAttributes(TXT_Attributes& attributes) override;
    void ApplyInherited(TXT_Attributes& attributes) override;
    void RemapFonts(void* context, FontRemapCallback remap) override;
    void EnumerateFonts(void* context, StyleFontCallback report) override;

private:
    bool WriteFields(StyleStreamWriter& out, int level) const override;
    bool ReadFields(StyleStreamReader& in, int level, uint32_t codePage) override;
    void WriteArchiveFields(AbstractFileStream& stream, int level) const override;
    void ReadArchiveFields(AbstractFileStream& stream, int level) override;
    void ReadLegacyFonts(const TXT_LegacyFontInfo& stored, uint32_t codePage);

    void ResolveMissingFromParent() override;
    FontFields& DefinedFor(CGlbLang language) { return m_defined[static_cast<size_t>(language.GetLangCat())]; }
    void TakeFields(CGlbLang language, FontFields fields, const TXT_FontInfo& source);
    bool NamesAFont(CGlbLang language) const;
    void RemapLatin(void* context, FontRemapCallback remap);
    bool RemapOtherScript(CGlbLang language, void* context, FontRemapCallback remap);
    void DeriveFromLatin(CGlbLang language);

    TXT_FontInfo m_fonts;
    Defined m_defined{};
    bool m_loaded = false;
};

// Paragraph settings that are defined as a whole

template <class Self, PropertyKind Kind, class Value>
class WholeProperty : public PropertyOf<Self, Kind>
{
public:
    WholeProperty() = default;
    explicit WholeProperty(const Value& value) : m_value(value) {}

    const Value& GetValue() const { return m_value; }

    bool SameContentsAs(const WPROPERTY& other) const override { return m_value == Self::Cast(other).m_value; }
    void ApplyToAttributes(TXT_Attributes& attributes) override
    {
        attributes.SetParagraphUseFlags(Self::kUse, true);
        this->ApplyInherited(attributes);
    }

protected:
    /// For a reader, before the property is shared.
    void Restore(const Value& value) { m_value = value; }

private:
    Value m_value{};
};

class WPROPJustify final : public WholeProperty<WPROPJustify, PropertyKind::Justify, TXT_Justify>
{
public:
    static constexpr ParagraphUse kUse = ParagraphUse::Justify;
    using WholeProperty::WholeProperty;

    size_t Hash() const override { return static_cast<size_t>(GetValue()); }
    void ApplyInherited(TXT_Attributes& attributes) override { attributes.SetJustify(GetValue()); }

private:
    bool WriteFields(StyleStreamWriter& out, int level) const override;
    bool ReadFields(StyleStreamReader& in, int level, uint32_t codePage) override;
    void WriteArchiveFields(AbstractFileStream& stream, int level) const override;
    void ReadArchiveFields(AbstractFileStream& stream, int level) override;
};

class WPROPDirection final : public WholeProperty<WPROPDirection, PropertyKind::Direction, bool>
{
public:
    static constexpr ParagraphUse kUse = ParagraphUse::Direction;
    using WholeProperty::WholeProperty;

    size_t Hash() const override { return GetValue(); }
    /// Unlike the other settings, an inherited direction is in use.
    void ApplyInherited(TXT_Attributes& attributes) override;

private:
    bool WriteFields(StyleStreamWriter& out, int level) const override;
    bool ReadFields(StyleStreamReader& in, int level, uint32_t codePage) override;
    void WriteArchiveFields(AbstractFileStream& stream, int level) const override;
    void ReadArchiveFields(AbstractFileStream& stream, int level) override;
};

class WPROPUnderlines final : public WholeProperty<WPROPUnderlines, PropertyKind::Underlines, TXT_Underlines>
{
public:
    static constexpr ParagraphUse kUse = ParagraphUse::Underlines;
    using WholeProperty::WholeProperty;

    size_t Hash() const override;
    void ApplyInherited(TXT_Attributes& attributes) override { attributes.SetUnderlines(GetValue()); }

private:
    bool WriteFields(StyleStreamWriter& out, int level) const override;
    bool ReadFields(StyleStreamReader& in, int level, uint32_t codePage) override;
    void WriteArchiveFields(AbstractFileStream& stream, int level) const override;
    void ReadArchiveFields(AbstractFileStream& stream, int level) override;
};

class WPROPHyphenate final : public WholeProperty<WPROPHyphenate, PropertyKind::Hyphenate, TXT_Hyphenate>
{
public:
    static constexpr ParagraphUse kUse = ParagraphUse::Hyphenation;
    using WholeProperty::WholeProperty;

    size_t Hash() const override { return GetValue().hotZone; }
    void ApplyInherited(TXT_Attributes& attributes) override { attributes.SetHyphenate(GetValue()); }

private:
    bool WriteFields(StyleStreamWriter& out, int level) const override;
    bool ReadFields(StyleStreamReader& in, int level, uint32_t codePage) override;
    void WriteArchiveFields(AbstractFileStream& stream, int level) const override;
    void ReadArchiveFields(AbstractFileStream& stream, int level) override;
};

class WPROPDropCap final : public WholeProperty<WPROPDropCap, PropertyKind::DropCap, TXT_DropCap>
{
public:
    static constexpr ParagraphUse kUse = ParagraphUse::DropCap;
    using WholeProperty::WholeProperty;

    size_t Hash() const override { return GetValue().spacingFromText; }
    void ApplyInherited(TXT_Attributes& attributes) override { attributes.SetDropCap(GetValue()); }

private:
    bool WriteFields(StyleStreamWriter& out, int level) const override;
    bool ReadFields(StyleStreamReader& in, int level, uint32_t codePage) override;
    void WriteArchiveFields(AbstractFileStream& stream, int level) const override;
    void ReadArchiveFields(AbstractFileStream& stream, int level) override;
};

// Paragraph settings whose fields are defined one by one, each by its use flag

/// `Self::ForEachField(a, b, visit)` calls `visit` with each flag and that field of both records.
template <class Self, PropertyKind Kind, class Value>
class PartialProperty : public PropertyOf<Self, Kind>
{
public:
    PartialProperty() = default;
    PartialProperty(const Value& value, ParagraphUseFlags defined) : m_value(value), m_defined(defined & Self::kUses) {}

    const Value& GetValue() const { return m_value; }
    ParagraphUseFlags GetDefined() const { return m_defined; }

    /// Undefined values count too.
    bool SameContentsAs(const WPROPERTY& other) const override;
    void Settle() override { this->Resolve(); }
    size_t Hash() const override;
    bool IsComplete() const override { return m_defined == Self::kUses; }
    void FillMissingFrom(const WPROPERTY& other) override;
    void ApplyToAttributes(TXT_Attributes& attributes) override;
    void ApplyInherited(TXT_Attributes& attributes) override;

protected:
    /// For a reader, before the property is shared.
    void Restore(const Value& value, ParagraphUseFlags defined)
    {
        m_value = value;
        m_defined = defined & Self::kUses;
    }

private:
    void ResolveMissingFromParent() override;
    void TakeUndefined(const Value& source, ParagraphUseFlags fields);

    Value m_value{};
    ParagraphUseFlags m_defined;
};

class WPROPSpacing final : public PartialProperty<WPROPSpacing, PropertyKind::Spacing, TXT_Spacing>
{
public:
    static constexpr ParagraphUseFlags kUses = QmkTxt::kSpacingUses;
    using PartialProperty::PartialProperty;

    static TXT_Spacing ValueIn(const TXT_Attributes& attributes) { return attributes.GetSpacing(); }
    static void ForEachField(auto& a, const TXT_Spacing& b, auto visit);
    static void Store(TXT_Attributes& attributes, const TXT_Spacing& value) { attributes.SetSpacing(value); }

private:
    bool WriteFields(StyleStreamWriter& out, int level) const override;
    bool ReadFields(StyleStreamReader& in, int level, uint32_t codePage) override;
    void WriteArchiveFields(AbstractFileStream& stream, int level) const override;
    void ReadArchiveFields(AbstractFileStream& stream, int level) override;
};

class WPROPIndents final : public PartialProperty<WPROPIndents, PropertyKind::Indents, TXT_Indents>
{
public:
    static constexpr ParagraphUseFlags kUses = QmkTxt::kIndentUses;
    using PartialProperty::PartialProperty;

    /// It keeps the record's values also for the fields that it leaves undefined.
    explicit WPROPIndents(const TXT_Attributes& attributes);

    static TXT_Indents ValueIn(const TXT_Attributes& attributes) { return attributes.GetIndents(); }
    static void ForEachField(auto& a, const TXT_Indents& b, auto visit);
    static void Store(TXT_Attributes& attributes, const TXT_Indents& value) { attributes.SetIndents(value); }

private:
    bool WriteFields(StyleStreamWriter& out, int level) const override;
    bool ReadFields(StyleStreamReader& in, int level, uint32_t codePage) override;
    void WriteArchiveFields(AbstractFileStream& stream, int level) const override;
    void ReadArchiveFields(AbstractFileStream& stream, int level) override;
};

extern template class PartialProperty<WPROPSpacing, PropertyKind::Spacing, TXT_Spacing>;
extern template class PartialProperty<WPROPIndents, PropertyKind::Indents, TXT_Indents>;

/// The stops and the leader are defined apart, but neither is ever left to a parent.
class WPROPTabs final : public PropertyOf<WPROPTabs, PropertyKind::Tabs>
{
public:
    static constexpr ParagraphUseFlags kUses = QmkTxt::kTabUses;

    /// Both the stops and the leader defined.
    WPROPTabs() : m_defined(kUses) {}
    WPROPTabs(const TXT_Tabs& tabs, ParagraphUseFlags defined) : m_tabs(tabs), m_defined(defined & kUses) {}

    const TXT_Tabs& GetValue() const { return m_tabs; }
    ParagraphUseFlags GetDefined() const { return m_defined; }

    bool SameContentsAs(const WPROPERTY& other) const override;
    size_t Hash() const override;
    void FillMissingFrom(const WPROPERTY& other) override;
    void ApplyToAttributes(TXT_Attributes& attributes) override;
    void ApplyInherited(TXT_Attributes& attributes) override { attributes.SetTabs(m_tabs); }

private:
    bool WriteFields(StyleStreamWriter& out, int level) const override;
    bool ReadFields(StyleStreamReader& in, int level, uint32_t codePage) override;
    void WriteArchiveFields(AbstractFileStream& stream, int level) const override;
    void ReadArchiveFields(AbstractFileStream& stream, int level) override;

    TXT_Tabs m_tabs;
    ParagraphUseFlags m_defined;
};

// Lists

class WPROPBullet final : public PropertyOf<WPROPBullet, PropertyKind::Bullet>
{
public:
    /// Nine cleared levels.
    WPROPBullet();
    /// Keeps copies of the levels' fills and outlines.
    explicit WPROPBullet(const WTXT_LevelListStyle& list, BvnFOM::IDuplicationContext* context = nullptr);
    explicit WPROPBullet(WTXT_LevelListStyle&& list, BvnFOM::IDuplicationContext* context = nullptr);
    /// The first level becomes a character of a symbol font, the only bullet that old documents know.
    explicit WPROPBullet(const TXT_Attributes& attributes);
    WPROPBullet(const WPROPBullet& other) : WPROPBullet(other.m_list) {}
    std::unique_ptr<WPROPERTY> Clone(BvnFOM::IDuplicationContext* context) const override;

    /// Its fills and outlines stay the property's.
    const WTXT_LevelListStyle& GetValue() const { return m_list; }

    /// Goes by what old documents store. A bullet that shows nothing equals none.
    bool SameContentsAs(const WPROPERTY& other) const override;
    /// Goes by every setting of every level, and by the values of the fills and outlines.
    bool AppliesAlike(const WPROPERTY& other) const override;
    size_t Hash() const override;
    void ApplyToAttributes(TXT_Attributes& attributes) override;
    void ApplyInherited(TXT_Attributes& attributes) override { attributes.SetLevelListStyle(m_list); }

    bool RemapFillAndOutline(void* context, HandleRemapCallback remapFill, HandleRemapCallback remapOutline) override;
    void RemapFonts(void* context, FontRemapCallback remap) override;
    void EnumerateFonts(void* context, StyleFontCallback report) override;

private:
    static constexpr int kLevels = WTXT_LevelListStyle::nLevelListSize;

    void LendHandlesToLevels();
    bool WriteFields(StyleStreamWriter& out, int level) const override;
    bool ReadFields(StyleStreamReader& in, int level, uint32_t codePage) override;
    void WriteArchiveFields(AbstractFileStream& stream, int level) const override;
    void ReadArchiveFields(AbstractFileStream& stream, int level) override;
    bool WritePaint(StyleStreamWriter& out, int level) const;
    bool ReadPaint(StyleStreamReader& in, int level, const TXT_LegacyBullet& stored);

    WTXT_LevelListStyle m_list;
    std::array<std::unique_ptr<WFillHandle>, kLevels> m_fills;
    std::array<std::unique_ptr<WOutlineHandle>, kLevels> m_outlines;
};
