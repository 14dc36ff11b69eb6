#pragma once

#include "InstalledFonts.h"

#include <array>
#include <atomic>
#include <deque>
#include <optional>
#include <shared_mutex>
#include <span>
#include <unordered_map>

namespace QmkFnt {

/// A name that text can be set in, and the family that shows it in each character set. It never changes.
struct FontName
{
    int id = 0;
    BvnPlatform::BvnStringT text;
    std::array<const Family*, kCharSetCount> families{};
    CharSets charSets;
    CharSet mainCharSet = kAnsi;
    /// No installed family has the name, and we know of none that stands for it.
    bool isSubstituted = false;

    void Offer(CharSet charSet, const Family& family)
    {
        families[charSet] = &family;
        charSets.Add(charSet);
    }
};

/// What a type number stands for. The number is these three packed together, so taking it apart needs no lock.
class Face
{
public:
    /// The name must have the character set. Only the East-Asian sets have a vertical form.
    Face(const FontName& name, CharSet charSet, bool vertical = false);

    static std::optional<Face> FromTypeNum(int typeNum);
    /// The character set that a number has in any process, whatever its name is there.
    static std::optional<CharSet> CharSetOfTypeNum(int typeNum);
    int TypeNum() const;
    /// The type number that the face has while the numbers are not moved: it stays the same in every scope.
    int StableNumber() const;

    const FontName& Name() const { return *m_name; }
    const Family& GetFamily() const { return *m_name->families[m_charSet]; }
    CharSet GetCharSet() const { return m_charSet; }
    CGlbLang::LangCat Category() const { return InfoOf(m_charSet).category; }
    bool IsVertical() const { return m_vertical; }

    /// The character sets that text in this face can move to and keep its name.
    CharSets Siblings() const;
    Face Sibling(CharSet charSet) const { return {*m_name, charSet, m_vertical}; }
    Face Oriented(bool vertical) const { return {*m_name, m_charSet, vertical}; }

private:
    const FontName* m_name;
    CharSet m_charSet;
    bool m_vertical;
};

/// Every name that has type numbers: the Windows families that we stand in for, the installed families, and then the
/// missing ones in the order in which they were asked for. Names are only ever added.
class FaceTable
{
public:
    static FaceTable& Instance();

    /// Builds the table from the pinned fonts. Throws `std::logic_error` when it has been built from others.
    static void UsePinnedFonts();

    /// Those of the names that are not substituted, in the order in which fallback tries them.
    std::span<const FontName> Available() const { return m_available; }

    /// Ids run from 1 without gaps. Null beyond the last.
    const FontName* NameOf(int id) const;

    /// The name's face in the character set, or in the nearest set that it has. A name that we do not know is added.
    /// Nothing for an empty name, and on a machine without fonts.
    std::optional<Face> Resolve(std::u16string_view name, CharSet charSet);

private:
    /// Documents can name any number of fonts. Beyond this many, the missing ones lose their names.
    static constexpr int kMaxNames = 16384;

    explicit FaceTable(InstalledFonts::Scope scope);
    static FaceTable& Build(InstalledFonts::Scope scope);

    void AddWindowsFamilies();
    void AddInstalledFamilies();
    FontName Substitute(std::u16string_view name) const;
    const FontName& FindOrAdd(std::u16string_view name);
    void Publish(FontName& name);

    const InstalledFonts::Scope m_scope;
    const InstalledFonts m_installed;
    std::optional<Family> m_dingbats;
    std::vector<FontName> m_available;

    std::array<std::atomic<const FontName*>, kMaxNames + 1> m_byId{};

    std::shared_mutex m_mutex;
    std::deque<FontName> m_substituted;
    std::unordered_map<BvnPlatform::BvnStringT, const FontName*> m_byLowerCaseText;
};

} // namespace QmkFnt
