// The user's own hyphenation of words, and the optional hyphens it puts into the text.

#include "language/CustomHyphens.h"

#include <algorithm>

#include <BvnConfig/Folders.h>
#include <BvnUtils/Singleton.h>
#include <BvnUtils/SystemIO.h>
#include <BvnXml/Xml.h>

#include "language/SetAside.h"
#include "language/SettingsXml.h"

#include "core/Paragraph.h"
#include "language/CustomHyphenMode.h"

using BvnPlatform::BvnStringT;

namespace {

constexpr char16_t kFileName[] = u"Hyphenations.xml";
constexpr char16_t kEmptyDocument[] = u"<?xml version='1.0'?><hyphenations/>";

constexpr char16_t kLanguageElement[] = u"language";
constexpr char16_t kLanguageAttribute[] = u"langID";
constexpr char16_t kWordElement[] = u"word";
constexpr char16_t kOriginalAttribute[] = u"original";
constexpr char16_t kHyphenatedAttribute[] = u"hyphenated";
constexpr char16_t kShowAllLanguages[] = u"showAllLang";
constexpr char16_t kInsertWhileTyping[] = u"insertWhileTyping";
constexpr char16_t kInsertWhenPasting[] = u"insertWhenPastingOrImporting";

/// Where the hyphenated form of a word may break.
constexpr char16_t kHyphenMark = u'-';

/// End or split words for this list: the space and ASCII punctuation.
constexpr std::u16string_view kDelimiters = u" ~`!@#$%^&*()_+=\\|}{[]\"':;?/><,.";

/// A file that could not be read is kept under a name that begins so.
constexpr char16_t kSetAsideStem[] = u"Hyphenations";

BvnStringT FilePath()
{
    return SystemIO::Path::Combine(GetUserProfileCustomDir(), kFileName);
}

bool SetAside(const BvnStringT& path)
{
    return SetAsideUnreadableFile(path, kSetAsideStem);
}

BvnStringT LanguageId(CGlbLang language)
{
    return language.GetIO_StrFmt();
}

bool IsDelimiter(CGlbChar code)
{
    // A glyph index and a character beyond the basic plane count as spaces.
    if (code.IsGlyphIndex() || code.HasLeadChar())
        return true;
    return kDelimiters.find(code.Code()) != std::u16string_view::npos;
}

/// What of a word is looked up, and where in the paragraph that begins.
struct LookupText
{
    BvnStringT text;
    int32_t first = 0;
};

/// Delimiters at either end of the word are left out; none when one stands inside it. The text stays empty without
/// `withText`, when the list holds nothing that it could find.
std::optional<LookupText> LookupTextOf(const PARAGRAPH& paragraph, QmkTxt::SimpleCharRange word, bool withText)
{
    LookupText lookup{{}, word.first};
    for (int32_t i = word.first; i <= word.last; ++i) {
        const CGlbChar code = paragraph.GetCharacter(i).GetGlbChar();
        if (!IsDelimiter(code)) {
            if (withText)
                lookup.text += code.GetUnicode().View();
            continue;
        }
        if (i != word.first && i != word.last)
            return std::nullopt;
        if (i == word.first)
            lookup.first = word.first + 1;
    }
    lookup.text = BvnPlatform::ToLower(lookup.text);
    return lookup;
}

/// The optional hyphens that went in. A damaged list may name a place outside the word, or the same place again by
/// hyphens side by side: those are left out.
int32_t InsertHyphens(PARAGRAPH& paragraph, const LookupText& lookup, int32_t wordLast,
                      const std::vector<unsigned>& positions)
{
    int32_t inserted = 0;
    int64_t previous = -1;
    int64_t repeated = 0;
    for (const unsigned position : positions) {
        const bool again = position == previous + 1;
        previous = position;
        if (again) {
            ++repeated;
            continue;
        }
        const int64_t at = int64_t{lookup.first} + position - repeated;
        if (at > int64_t{wordLast} + inserted)
            break;
        if (paragraph.InsertChar(static_cast<int32_t>(at), CharInsertion{.code = GLBCHAR_OPTIONALHYPHEN}) < 0)
            break;
        ++inserted;
    }
    return inserted;
}

WCustomHyphenXmlData& TheList()
{
    return BvnUtils::Singleton<WCustomHyphenXmlData>::GetInstance();
}

} // namespace

// ---- WCustomHyphenXmlData

WCustomHyphenXmlData::WCustomHyphenXmlData() : m_document(std::make_unique<WXmlDoc>())
{
    Load();
}

WCustomHyphenXmlData::~WCustomHyphenXmlData() = default;

bool WCustomHyphenXmlData::Load()
{
    const BvnStringT path = FilePath();
    const bool present = SystemIO::File::Exists(path);
    m_keepFile = false;
    if (present && m_document->Load(path)) {
        m_holdsAnyLanguage = !m_document->GetRoot().GetChild(kLanguageElement).IsNull();
        return true;
    }
    // The user's lists stay in a file that could not be read: it is moved aside, or else never written over.
    if (present)
        m_keepFile = !SetAside(path);
    m_document->LoadXml(kEmptyDocument);
    m_holdsAnyLanguage = false;
    return !present;
}

bool WCustomHyphenXmlData::Save()
{
    return !m_keepFile && m_document->Save(FilePath());
}

WXmlNode WCustomHyphenXmlData::LanguageNode(CGlbLang language) const
{
    if (language.IsNULL())
        return {};
    return m_document->GetRoot().FindChild(kLanguageElement, kLanguageAttribute, LanguageId(language));
}

bool WCustomHyphenXmlData::HoldsAnyLanguage() const
{
    return m_holdsAnyLanguage;
}

WXmlNode WCustomHyphenXmlData::WordNode(const BvnStringT& original, CGlbLang language) const
{
    const WXmlNode words = LanguageNode(language);
    return words ? words.FindChild(kWordElement, kOriginalAttribute, original) : WXmlNode();
}

void WCustomHyphenXmlData::Add(const BvnStringT& original, CGlbLang language, const BvnStringT& hyphenated)
{
    if (language.IsNULL())
        return;
    const WXmlNode words =
        FindOrAppendChild(m_document->GetRoot(), kLanguageElement, kLanguageAttribute, LanguageId(language));
    if (!words.IsNull())
        m_holdsAnyLanguage = true;
    FindOrAppendChild(words, kWordElement, kOriginalAttribute, original).SetAttribute(kHyphenatedAttribute, hyphenated);
}

bool WCustomHyphenXmlData::Lookup(const BvnStringT& original, CGlbLang language, BvnStringT& hyphenated) const
{
    const WXmlNode word = WordNode(original, language);
    hyphenated = word ? word.GetAttribute(kHyphenatedAttribute).value_or(BvnStringT()) : BvnStringT();
    return !hyphenated.empty();
}

bool WCustomHyphenXmlData::LookupHyphenIndex(const BvnStringT& original, CGlbLang language,
                                             std::vector<unsigned>& positions) const
{
    positions.clear();
    BvnStringT hyphenated;
    // Most users keep no words at all, and every word that is typed or imported ends in this look-up.
    if (!HoldsAnyLanguage() || !Lookup(original, language, hyphenated))
        return false;
    for (size_t i = 1; i < hyphenated.size(); ++i)
        if (hyphenated[i] == kHyphenMark)
            positions.push_back(static_cast<unsigned>(i));
    return !positions.empty();
}

void WCustomHyphenXmlData::Remove(const BvnStringT& original, CGlbLang language)
{
    if (const WXmlNode word = WordNode(original, language))
        LanguageNode(language).RemoveChild(word);
}

int32_t WCustomHyphenXmlData::Count(CGlbLang language) const
{
    const WXmlNode words = LanguageNode(language);
    return words ? static_cast<int32_t>(words.GetChildren(kWordElement).GetCount()) : 0;
}

bool WCustomHyphenXmlData::GetAt(int32_t index, CGlbLang language, BvnStringT& original, BvnStringT& hyphenated) const
{
    const WXmlNode words = LanguageNode(language);
    const WXmlNode word =
        words && index >= 0 ? words.GetChildren(kWordElement).GetItem(static_cast<size_t>(index)) : WXmlNode();
    original = word ? word.GetAttribute(kOriginalAttribute).value_or(BvnStringT()) : BvnStringT();
    hyphenated = word ? word.GetAttribute(kHyphenatedAttribute).value_or(BvnStringT()) : BvnStringT();
    return !original.empty() && !hyphenated.empty();
}

bool WCustomHyphenXmlData::GetShowAllLanguages() const
{
    return m_document->GetRoot().GetBoolAttribute(kShowAllLanguages, false);
}

void WCustomHyphenXmlData::SetShowAllLanguages(bool on)
{
    m_document->GetRoot().SetBoolAttribute(kShowAllLanguages, on);
}

bool WCustomHyphenXmlData::GetInsertWhileTyping() const
{
    return m_document->GetRoot().GetBoolAttribute(kInsertWhileTyping, true);
}

void WCustomHyphenXmlData::SetInsertWhileTyping(bool on)
{
    m_document->GetRoot().SetBoolAttribute(kInsertWhileTyping, on);
}

bool WCustomHyphenXmlData::GetInsertWhenPastingOrImporting() const
{
    return m_document->GetRoot().GetBoolAttribute(kInsertWhenPasting, true);
}

void WCustomHyphenXmlData::SetInsertWhenPastingOrImporting(bool on)
{
    m_document->GetRoot().SetBoolAttribute(kInsertWhenPasting, on);
}

// ---- optional hyphens in paragraphs

bool PARAGRAPH::ApplyCustomHyphensToWord(int32_t position, int32_t* next)
{
    int32_t ignored = 0;
    int32_t& after = next ? *next : ignored;
    if (position < 0)
        return false;
    const QmkTxt::SimpleCharRange word = GetWordBounds(position);
    if (word.IsEmpty())
        return false;
    const CGlbLang language = GetCharacter(word.first).GetGlbLang();
    after = word.last + 1;

    const bool anyWords = TheList().HoldsAnyLanguage();
    const std::optional<LookupText> lookup = LookupTextOf(*this, word, anyWords);
    if (!lookup) {
        after = position;
        return false;
    }
    std::vector<unsigned> positions;
    if (!anyWords || !TheList().LookupHyphenIndex(lookup->text, language, positions)) {
        if (word.last == NumCharacters() - 1)
            after = word.last;
        return true;
    }
    after += InsertHyphens(*this, *lookup, word.last, positions);
    return true;
}

int32_t PARAGRAPH::ApplyCustomHyphens(int32_t position, CustomHyphenMode mode)
{
    const WCustomHyphenXmlData& list = TheList();
    // Either option lets the hyphens into both typed and pasted text.
    if (!list.GetInsertWhileTyping() && !list.GetInsertWhenPastingOrImporting())
        return position;

    int32_t next = 0;
    switch (mode) {
    case CustomHyphenMode::Word: ApplyCustomHyphensToWord(position, &next); return next;
    case CustomHyphenMode::WordsBefore:
        if (position == 0)
            return 0;
        // The hyphens that go in move the end of what is to be looked at.
        for (int32_t i = 0, end = position; i < end;) {
            const int32_t count = NumCharacters();
            if (!ApplyCustomHyphensToWord(i, &next))
                return next;
            end += NumCharacters() - count;
            i = std::max(i, next) + 1;
        }
        return next;
    }
    return 0;
}

bool PARAGRAPH::ReApplyCustomOptionalHyphens(int32_t from, int32_t to)
{
    if (from < 0 || to < 0)
        return false;
    while (from < to) {
        const int32_t count = NumCharacters();
        int32_t next = 0;
        if (!ApplyCustomHyphensToWord(from, &next))
            return false;
        to += NumCharacters() - count;
        // Past the spaces after the word; never back to it, however many there are.
        from = std::max(from + 1, next + 2);
    }
    return true;
}
