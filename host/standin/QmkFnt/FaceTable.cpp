#include "FaceTable.h"
#include "FontState.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>

namespace QmkFnt {
namespace {

// A type number, from its lowest bit: the character set, the vertical flag, the id of the name.
constexpr int kCharSetMask = 0xF;
constexpr int kVerticalFlag = 0x10;
constexpr int kIdShift = 5;
// Every character set has to fit in the four bits below the vertical flag.
static_assert(kCharSetCount <= kCharSetMask + 1);

struct WindowsFamily
{
    // The name that callers ask for, whether or not a family of that name is installed.
    std::u16string_view name;
    CharSet mainCharSet;
    /// Each character set is shown by the first of these that has it.
    std::array<std::u16string_view, 2> standIns;
};

constexpr WindowsFamily kWindowsFamilies[] = {
    {u"Arial", kAnsi, {u"Liberation Sans", u"Noto Sans Arabic"}},
    {u"Times New Roman", kAnsi, {u"Liberation Serif", u"Noto Naskh Arabic"}},
    {u"Courier New", kAnsi, {u"Liberation Mono"}},
    {u"ＭＳ ゴシック", kJapanese, {u"IPAGothic"}},
    {u"ＭＳ 明朝", kJapanese, {u"IPAMincho", u"IPAGothic"}},
    {u"宋体", kSimplifiedChinese, {u"WenQuanYi Zen Hei"}},
    {u"細明體", kTraditionalChinese, {u"WenQuanYi Zen Hei"}},
    {u"굴림", kKorean, {u"WenQuanYi Zen Hei"}},
};

constexpr std::u16string_view kSymbolFamily = u"Wingdings";
constexpr std::u16string_view kSymbolStandIn = u"Noto Sans Symbols2";

bool IsFarEast(CharSet charSet)
{
    return InfoOf(charSet).category == CGlbLang::LangCat::FarEast;
}

/// Lets the family show those of its character sets that the name has no family for yet.
void FillGaps(FontName& name, const Family& family)
{
    const CharSets covered = family.CoveredCharSets();
    for (CharSet charSet : kAllCharSets) {
        // Like the family that it names, an East-Asian name serves one East-Asian language.
        const bool isForeign = IsFarEast(name.mainCharSet) && IsFarEast(charSet) && charSet != name.mainCharSet;
        if (covered.Has(charSet) && !name.charSets.Has(charSet) && !isForeign)
            name.Offer(charSet, family);
    }
}

} // namespace

// A vertical request for a set that is not East-Asian is quietly made horizontal; FromTypeNum
// rejects such a number instead. The face points to the name and does not own it.
Face::Face(const FontName& name, CharSet charSet, bool vertical)
    : m_name(&name), m_charSet(charSet), m_vertical(vertical && IsFarEast(charSet))
{}

std::optional<CharSet> Face::CharSetOfTypeNum(int typeNum)
{
    // Numbers below 32 and negative ones hold no id, and the low bits can spell 15, which is no
    // character set.
    if (typeNum >> kIdShift <= 0 || (typeNum & kCharSetMask) >= kCharSetCount)
        return std::nullopt;
    return static_cast<CharSet>(typeNum & kCharSetMask);
}

std::optional<Face> Face::FromTypeNum(int typeNum)
{
    const std::optional<CharSet> charSet = CharSetOfTypeNum(typeNum);
    // Undoes the shift that TypeNum adds, so a number is only good while numberShift keeps the
    // value it was made with.
    const int id = (typeNum >> kIdShift) - g_fontState.numberShift;
    const FontName* name = charSet ? FaceTable::Instance().NameOf(id) : nullptr;
    const bool vertical = (typeNum & kVerticalFlag) != 0;
    if (!name || !name->charSets.Has(*charSet) || (vertical && !IsFarEast(*charSet)))
        return std::nullopt;
    return Face(*name, *charSet, vertical);
}

int Face::TypeNum() const
{
    // Without a shift, id 3 with the vertical flag and Japanese (10) gives 96 + 16 + 10 = 122.
    return (m_name->id + g_fontState.numberShift) << kIdShift | (m_vertical ? kVerticalFlag : 0) | m_charSet;
}

// Leaves out numberShift, so the result does not change with it and is not input for FromTypeNum
// while a shift is in force.
int Face::StableNumber() const
{
    return m_name->id << kIdShift | (m_vertical ? kVerticalFlag : 0) | m_charSet;
}

CharSets Face::Siblings() const
{
    if (!m_name->isSubstituted)
        return m_name->charSets;

    // We can show a missing family in any character set, but have no reason to think that it has them all.
    CharSets siblings;
    for (CharSet charSet : kAllCharSets) {
        // Counts only the sets shown by the very family that shows this face.
        if (m_name->families[charSet] == &GetFamily())
            siblings.Add(charSet);
    }
    return siblings;
}

FaceTable::FaceTable(InstalledFonts::Scope scope) : m_scope(scope), m_installed(scope)
{
    // Windows names go first, so they are the last to be lost when the list is cut to kMaxNames.
    AddWindowsFamilies();
    AddInstalledFamilies();
    if (m_available.size() > kMaxNames)
        m_available.resize(kMaxNames);
    // Publishing stores the addresses of these elements, so m_available must not change size after
    // this point.
    for (FontName& name : m_available)
        Publish(name);
}

// The scope matters only on the first call; later calls get the table that already exists,
// whatever they ask for.
FaceTable& FaceTable::Build(InstalledFonts::Scope scope)
{
    // Never destroyed: other static objects still hold and ask for fonts while the process ends.
    static FaceTable& table = *new FaceTable(scope);
    return table;
}

FaceTable& FaceTable::Instance()
{
    return Build(InstalledFonts::Scope::Machine);
}

void FaceTable::UsePinnedFonts()
{
    // Has to run before anything calls Instance, since a table built for the machine's fonts
    // cannot be swapped. Calling it again once pinned does no harm.
    if (Build(InstalledFonts::Scope::Pinned).m_scope != InstalledFonts::Scope::Pinned)
        throw std::logic_error("The font manager was used before its fonts were pinned");
}

void FaceTable::AddWindowsFamilies()
{
    for (const WindowsFamily& windows : kWindowsFamilies) {
        FontName name{.text = BvnPlatform::BvnStringT(windows.name), .mainCharSet = windows.mainCharSet};
        for (std::u16string_view candidate : {windows.name, windows.standIns[0], windows.standIns[1]}) {
            if (const Family* family = m_installed.Find(candidate))
                FillGaps(name, *family);
        }
        // A name that cannot show its own main set is not listed, even if other sets were filled.
        if (name.charSets.Has(name.mainCharSet))
            m_available.push_back(std::move(name));
    }

    const Family* standIn = m_installed.Find(kSymbolStandIn);
    // The substitute is made only when the real symbol family is not installed. The name refers to
    // m_dingbats, which therefore has to stay in place.
    if (standIn && !m_installed.Find(kSymbolFamily)) {
        m_dingbats = standIn->AsDingbats();
        m_available.push_back({.text = BvnPlatform::BvnStringT(kSymbolFamily), .mainCharSet = kSymbol});
        m_available.back().Offer(kSymbol, *m_dingbats);
    }
}

void FaceTable::AddInstalledFamilies()
{
    // Only the Windows names are checked for a clash, so the count is taken before the list grows.
    const size_t windowsNames = m_available.size();
    for (const auto& [key, family] : m_installed.Families()) {
        const auto hasItsName = [&](const FontName& name) { return BvnPlatform::EqualsNoCase(name.text, key); };
        if (std::any_of(m_available.begin(), m_available.begin() + windowsNames, hasItsName))
            continue;

        FontName name{.text = family.Name()};
        FillGaps(name, family);
        // A family that covers none of the sets is still listed, as ANSI. This also ensures that
        // the Pick below has a member to return.
        if (name.charSets.IsEmpty())
            name.Offer(kAnsi, family);
        name.mainCharSet = *name.charSets.Pick(kAnsi);
        m_available.push_back(std::move(name));
    }
}

FontName FaceTable::Substitute(std::u16string_view text) const
{
    FontName name{.text = BvnPlatform::BvnStringT(text), .isSubstituted = true};
    for (const Family* family : m_installed.SubstitutesFor(text))
        FillGaps(name, *family);
    // Sets that the chosen substitutes lack are borrowed from the first listed name that has them.
    // Needs a non-empty m_available, which Resolve checks, or the Pick below could return nothing.
    for (const FontName& other : m_available) {
        for (CharSet charSet : kAllCharSets) {
            if (other.charSets.Has(charSet) && !name.charSets.Has(charSet))
                name.Offer(charSet, *other.families[charSet]);
        }
    }
    name.mainCharSet = *name.charSets.Pick(kAnsi);
    return name;
}

// The name's text must not be in the map yet, as the id is the map's new size. Ids thus run from 1
// without gaps, and 0 stays free for no name.
void FaceTable::Publish(FontName& name)
{
    m_byLowerCaseText.emplace(BvnPlatform::ToLower(name.text), &name);
    name.id = static_cast<int>(m_byLowerCaseText.size());
    // Stored last, when the name is complete: the release pairs with the acquire in NameOf, which
    // reads without the mutex.
    m_byId[name.id].store(&name, std::memory_order_release);
}

const FontName* FaceTable::NameOf(int id) const
{
    return id > 0 && id <= kMaxNames ? m_byId[id].load(std::memory_order_acquire) : nullptr;
}

const FontName& FaceTable::FindOrAdd(std::u16string_view text)
{
    const BvnPlatform::BvnStringT key = BvnPlatform::ToLower(text);
    {
        const std::shared_lock lock(m_mutex);
        if (const auto found = m_byLowerCaseText.find(key); found != m_byLowerCaseText.end())
            return *found->second;
    }

    const std::unique_lock lock(m_mutex);
    // Another thread may have added the name between the two locks, so it is looked up again.
    if (const auto found = m_byLowerCaseText.find(key); found != m_byLowerCaseText.end())
        return *found->second;
    // Once the table is full, unknown names share the first listed one and are not recorded.
    if (m_byLowerCaseText.size() == kMaxNames)
        return m_available.front();

    FontName& name = m_substituted.emplace_back(Substitute(text));
    Publish(name);
    return name;
}

std::optional<Face> FaceTable::Resolve(std::u16string_view text, CharSet charSet)
{
    if (text.empty() || m_available.empty())
        return std::nullopt;

    const FontName& name = FindOrAdd(text);
    // Stays within the category of the requested set. For a name with ANSI and Greek, a request
    // for Cyrillic gives ANSI, while one for Japanese finds nothing alike and gives the name's
    // main set.
    const CharSets alike = name.charSets & CharSets::OfCategory(InfoOf(charSet).category);
    return Face(name, alike.Pick(charSet).value_or(name.mainCharSet));
}

} // namespace QmkFnt
