#pragma once

#include <BvnCharacter/GlbChar.h>
#include <Styles/StyleProperty.h>

class IBavinCmn_Doc;

/// The sheet version that brought variable fonts, list levels and numbered lists.
inline constexpr int kListLevelsSheetVersion = 2200;

/// The document pointer that a value holds, with or without const. Throws std::bad_cast for any other value.
const IBavinCmn_Doc* DocumentIn(const BvnUtils::Any& value);

/// The document whose font substitutions apply to a font.
///
/// What is read from text is no more than a number in the shape of a pointer. It is kept so that the host can remap
/// it; whoever wants to use the document asks BavinCmn::LiveDocumentOrNull first.
class SubstitutionTypeDocStyleProperty final : public Styles::TemporaryStyleProperty
{
public:
    SubstitutionTypeDocStyleProperty();

    bool Serialize(const Styles::StyleSheet& sheet, const Styles::Style& style, const BvnUtils::Any& value,
                   Json::Value& json) const override;
    bool Deserialize(const Styles::StyleSheet& sheet, Styles::Style& style, const Json::Value& json) const override;
    void RemapPointer(BvnUtils::Any& value, std::span<const Styles::PointerPair> pairs) const override;
};

/// A bullet character. That of a symbol font is stored as its code in the font, and older sheets know no other kind.
class BulletCharStyleProperty final : public Styles::StyleProperty
{
public:
    explicit BulletCharStyleProperty(CGlbChar defaultChar);

    bool Serialize(const Styles::StyleSheet& sheet, const Styles::Style& style, const BvnUtils::Any& value,
                   Json::Value& json) const override;
    bool NeedAdjustementsForStyleIO() const override { return true; }
    void AdjustAfterDeserialize(const Styles::StyleSheet& sheet, Styles::Style& style) const override;
};
