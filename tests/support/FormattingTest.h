/*
 * Builds attribute records that each carry one change, and gives tests a fixture that applies them
 * to single characters of one paragraph. The helpers return a record by value; Apply hands it to
 * the character array together with the paragraph's attributes. Each and the readers built on it
 * then turn the characters' state into vectors, which a test can compare in one expectation.
 */
#pragma once

#include "support/BareParagraphTest.h"
#include "support/CountedGraphic.h"
#include "support/Paints.h"

#include <control/Fonts.h>
#include <gmock/gmock.h>

inline constexpr LookMode kStored = LookMode::Stored;

/// A record that uses one font property of the Latin category, or of another.
template <typename Value>
TXT_Attributes UsingFontProperty(QmkTxt::FontProperty property, void (CharacterStyle::*set)(CGlbLang, Value),
                                 std::type_identity_t<Value> value, CGlbLang category = kEnglish)
{
    // The use flag and the value are set for the same category, so the record speaks for one
    // property only. Value is deduced from the setter alone, because std::type_identity_t keeps
    // the argument out of deduction; a plain literal then converts to whatever type the setter
    // takes.
    TXT_Attributes record;
    record.SetUseFontProperty(category, property, true);
    (record.*set)(category, value);
    return record;
}

inline TXT_Attributes Bold()
{
    return UsingFontProperty(QmkTxt::FontProperty::Weight, &CharacterStyle::SetWeight, kWeightBold);
}

inline TXT_Attributes Sized(int32_t size, CGlbLang category = kEnglish)
{
    return UsingFontProperty(QmkTxt::FontProperty::TypeSize, &CharacterStyle::SetTypeSize, size, category);
}

inline TXT_Attributes InFont(std::u16string_view family)
{
    return UsingFontProperty(QmkTxt::FontProperty::TypeNum, &CharacterStyle::SetTypeNum,
                             HostControl::TypeNumOf(family));
}

inline TXT_Attributes InLanguage(CGlbLang language)
{
    TXT_Attributes record;
    record.SetUseLangID(true);
    record.SetGlbLang(language);
    return record;
}

inline TXT_Attributes Filled(const CLR_COLORSPEC& color)
{
    // The fill is shared through a handle, and this helper sets no use flag itself.
    TXT_Attributes record;
    record.SetCharFill(UniformFill(color), nullptr);
    return record;
}

/// It has to outlive the texts that show it, so it comes before them among the bases.
struct WithPicture
{
    // Declared before m_graphic, which is made from its address. Members are destroyed in reverse
    // order, so the graphic goes before the picture it refers to.
    CountedGraphic m_picture;
    const EmbeddedGraphic m_graphic = EmbeddedGraphic::Adopt(&m_picture);
};

/// For formatting the characters of one paragraph directly.
class FormattingTest : protected WithPicture, public BareParagraphTest
{
protected:
    CHARACTER& At(int32_t index) const { return m_chars.GetAt(index); }
    void Append(std::u16string_view chars, CGlbLang language = kEnglish) { AppendChars(m_paragraph, chars, language); }

    void Apply(const TXT_Attributes& record, std::initializer_list<int32_t> indexes)
    {
        // A refused character is reported as a failure without ending the loop, so the remaining
        // indexes are still tried.
        for (const int32_t index : indexes)
            EXPECT_TRUE(m_chars.ApplyAttributes(index, record, m_attrs));
    }

    void MakeGraphics(std::initializer_list<int32_t> indexes)
    {
        TXT_Attributes record;
        record.SetUseEmbeddedGraphic(true);
        record.SetGraphic(&m_graphic);
        Apply(record, indexes);
        // The record only supplies the graphic; the kind is what turns the character into one, and
        // it is set separately on each.
        for (const int32_t index : indexes)
            At(index).SetKind(CharKind::EmbeddedGraphic);
    }

    /// Makes the first characters, of which there must be enough, differ until the table has no room left.
    void FillTable()
    {
        TXT_Attributes record;
        record.SetUseCharAngle(true);
        // The angles start at 1 and never repeat, so no two of these characters can share an
        // entry. With a maximum of 4, characters 0, 1 and 2 would get the angles 1, 2 and 3.
        for (int32_t i = 0; i < CHARACTERARRAY::kMaxCharInfos - 1; ++i) {
            record.SetCharAngle(i + 1);
            Apply(record, {i});
        }
    }

    /// One value for each character.
    template <typename Read>
    auto Each(Read read) const
    {
        // std::invoke lets the reader be a member function such as GetStyleIndex as well as a
        // lambda.
        std::vector<std::invoke_result_t<Read, const CHARACTER&>> values;
        for (const CHARACTER& character : m_chars)
            values.push_back(std::invoke(read, character));
        return values;
    }
    std::vector<int32_t> Entries() const { return Each(&CHARACTER::GetStyleIndex); }
    std::vector<int32_t> Sizes() const
    {
        return Each([](const CHARACTER& character) { return character.GetTypeSize(kStored); });
    }

    std::vector<int32_t> Counts() const
    {
        // Listed by table entry, not by character, so its length is the size of the table.
        std::vector<int32_t> counts;
        for (int32_t i = 0; i < m_chars.GetCharInfoCount(); ++i)
            counts.push_back(m_chars.GetCharInfo(i).refCount);
        return counts;
    }

    // Read once at construction, after the bases are built, so later changes to m_attrs don't move
    // it.
    const int32_t m_baseSize = m_attrs.GetTypeSize(kEnglish);
};
