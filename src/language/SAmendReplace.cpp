// The settings of correction while typing, kept in the user's replacement file.

#include "language/SAmendReplace.h"

#include <map>
#include <mutex>
#include <optional>
#include <tuple>
#include <unordered_map>

#include <BvnConfig/Folders.h>
#include <BvnUtils/SystemIO.h>
#include <BvnXml/Xml.h>

#include "language/SetAside.h"
#include "language/SettingsXml.h"

using BvnPlatform::BvnStringT;

namespace {

constexpr char16_t kFileName[] = u"SAmendReplace.xml";
constexpr char16_t kEmptyDocument[] = u"<?xml version='1.0'?><SwiftAmendSetting><SAmendReplaceWith/>"
                                      u"<SAmendSingleQuotes/><SAmendDoubleQuotes/></SwiftAmendSetting>";

// The root's attributes, which hold for every language. The first is spelt as the files have it.
constexpr char16_t kCapitalizeFirstLetter[] = u"CaptilizeFirstLetter";
constexpr char16_t kCorrectTwoInitial[] = u"CorrectTwoInitial";
constexpr char16_t kCapitalizeDayName[] = u"CapitalizeDayName";
constexpr char16_t kAutoHyperlink[] = u"AutoHyperLink";
constexpr char16_t kDialogLanguage[] = u"DialogLang";

// The sections, each a list of `language` elements.
constexpr char16_t kReplaceSection[] = u"SAmendReplaceWith";
constexpr char16_t kSingleQuoteSection[] = u"SAmendSingleQuotes";
constexpr char16_t kDoubleQuoteSection[] = u"SAmendDoubleQuotes";
constexpr char16_t kLanguageElement[] = u"language";
constexpr char16_t kLanguageAttribute[] = u"langID";

constexpr char16_t kWordElement[] = u"word";
constexpr char16_t kReplaceAttribute[] = u"replace";
constexpr char16_t kWithAttribute[] = u"with";

constexpr char16_t kSingleQuoteElement[] = u"SingleQuote";
constexpr char16_t kDoubleQuoteElement[] = u"DoubleQuote";
constexpr char16_t kOpenAttribute[] = u"open";
constexpr char16_t kCloseAttribute[] = u"close";

constexpr char16_t kSetAttribute[] = u"set";

/// An option of one language: where it lives, and what it is until the user changes it.
struct LanguageOption
{
    const char16_t* section;
    const char16_t* element;
    bool defaultValue;
};

constexpr LanguageOption kReplaceTyping{kReplaceSection, u"ReplaceTextWhileTyping", true};
constexpr LanguageOption kStraightQuotesForNumber{kReplaceSection, u"StraightQuotesForNumber", false};
constexpr LanguageOption kChangeQuotes{kSingleQuoteSection, u"ChangeStraightQuotes", true};

/// A file that could not be read is kept under a name that begins so.
constexpr char16_t kSetAsideStem[] = u"SAmendReplace";

// French quotes that older files set apart with a no-break space where the typographic quote alone belongs.
constexpr const char16_t* kFrenchLanguages[] = {u"FRB", u"FRC", u"FRA", u"FRL", u"FRM"};
constexpr char16_t kCanadianFrench[] = u"FRC";
constexpr char16_t kSpacedOpeningSingle[] = u"\u00A0\u2018";
constexpr char16_t kSpacedClosingSingle[] = u"\u00A0\u2019";
constexpr char16_t kOpeningSingle[] = u"\u2018";
constexpr char16_t kClosingSingle[] = u"\u2019";
constexpr char16_t kLoneNoBreakSpace[] = u"\u00A0";
constexpr char16_t kSpacedClosingGuillemet[] = u"\u00A0\u00BB";

BvnStringT UserFilePath()
{
    return SystemIO::Path::Combine(GetUserProfileCustomDir(), kFileName);
}

bool SetAside(const BvnStringT& path)
{
    return SetAsideUnreadableFile(path, kSetAsideStem);
}

void ReplaceExactly(const WXmlNode& node, std::u16string_view attribute, std::u16string_view from,
                    std::u16string_view to)
{
    if (node.GetAttribute(attribute) == BvnStringT(from))
        node.SetAttribute(attribute, to);
}

/// Works on the document in memory; the file gets it with the next save.
void RepairFrenchQuotes(const WXmlNode& root)
{
    const WXmlNode singles = root.GetChild(kSingleQuoteSection);
    for (const char16_t* language : kFrenchLanguages) {
        const WXmlNode quote = singles.FindChild(kLanguageElement, kLanguageAttribute, language)
                                   .GetChild(kSingleQuoteElement);
        ReplaceExactly(quote, kOpenAttribute, kSpacedOpeningSingle, kOpeningSingle);
        ReplaceExactly(quote, kCloseAttribute, kSpacedClosingSingle, kClosingSingle);
    }
    const WXmlNode doubles = root.GetChild(kDoubleQuoteSection)
                                 .FindChild(kLanguageElement, kLanguageAttribute, kCanadianFrench)
                                 .GetChild(kDoubleQuoteElement);
    ReplaceExactly(doubles, kCloseAttribute, kLoneNoBreakSpace, kSpacedClosingGuillemet);
}

/// What type assist asks at every word it finishes, found without walking the document: the first element of each
/// kind of a language's sections, and each language's words. Any change to the document's elements drops it.
struct DocumentIndex
{
    std::map<std::tuple<BvnStringT, BvnCharacter::LangName, BvnStringT>, WXmlNode> firsts;
    std::unordered_map<BvnCharacter::LangName, std::unordered_map<BvnStringT, WXmlNode>> words;
};

DocumentIndex& Index()
{
    static DocumentIndex index;
    return index;
}

void ForgetIndex()
{
    Index() = {};
}

std::mutex g_instanceMutex;
WSAmendReplaceDataImpl* g_instance = nullptr;

} // namespace

// ---- the document

WSAmendReplaceDataImpl::WSAmendReplaceDataImpl() : m_document(std::make_unique<WXmlDoc>())
{
    Load();
}

WSAmendReplaceDataImpl::~WSAmendReplaceDataImpl()
{
    Save();
}

WSAmendReplaceDataImpl& WSAmendReplaceDataImpl::GetInstance()
{
    const std::lock_guard lock(g_instanceMutex);
    if (!g_instance)
        g_instance = new WSAmendReplaceDataImpl;
    return *g_instance;
}

void WSAmendReplaceDataImpl::DestroyInstance()
{
    const std::lock_guard lock(g_instanceMutex);
    delete g_instance;
    g_instance = nullptr;
    ForgetIndex();
}

void WSAmendReplaceDataImpl::Load()
{
    ForgetIndex();
    const BvnStringT userFile = UserFilePath();
    if (SystemIO::File::Exists(userFile)) {
        if (m_document->Load(userFile)) {
            RepairFrenchQuotes(m_document->GetRoot());
            return;
        }
        // The user's lists stay in the file set aside, whatever is written in its place.
        SetAside(userFile);
    }
    if (!m_document->Load(SystemIO::Path::Combine(INIGetCustomDir(), kFileName)))
        m_document->LoadXml(kEmptyDocument);
    Save();
}

bool WSAmendReplaceDataImpl::Save() const
{
    const BvnStringT userFile = UserFilePath();
    // A file that could not be read and could not be set aside either is never written over.
    if (SystemIO::File::Exists(userFile)) {
        WXmlDoc existing;
        if (!existing.Load(userFile) && !SetAside(userFile))
            return false;
    }
    return m_document->Save(userFile);
}

// ---- the public object

namespace {

WXmlNode Root()
{
    return WSAmendReplaceDataImpl::GetInstance().Document().GetRoot();
}

/// The index of the document, loaded first so that its load cannot drop what is found.
DocumentIndex& LoadedIndex()
{
    WSAmendReplaceDataImpl::GetInstance();
    return Index();
}

WXmlNode Append(const WXmlNode& parent, std::u16string_view name)
{
    ForgetIndex();
    return parent.AppendChild(name);
}

void RemoveElement(const WXmlNode& parent, const WXmlNode& child)
{
    ForgetIndex();
    parent.RemoveChild(child);
}

/// Made when missing, for the getters that add their defaults.
WXmlNode Section(std::u16string_view name)
{
    const WXmlNode root = Root();
    const WXmlNode section = root.GetChild(name);
    return section ? section : Append(root, name);
}

/// Every element of the language in the section: the getters of options may have added more than one.
WXmlNodeList LanguageNodes(std::u16string_view section, CGlbLang language)
{
    WXmlNodeList found;
    if (language.IsNULL())
        return found;
    const BvnStringT id = language.GetIO_StrFmt();
    for (const WXmlNode& node : Root().GetChild(section).GetChildren(kLanguageElement))
        if (node.GetAttribute(kLanguageAttribute) == id)
            found.Add(node);
    return found;
}

/// The first child of that name of any of the language's elements.
WXmlNode FirstOfLanguage(std::u16string_view section, CGlbLang language, std::u16string_view element)
{
    const auto key = std::make_tuple(BvnStringT(section), language.GetLangName(), BvnStringT(element));
    const auto [entry, added] = LoadedIndex().firsts.try_emplace(key);
    if (added)
        for (const WXmlNode& node : LanguageNodes(section, language))
            if (const WXmlNode child = node.GetChild(element)) {
                entry->second = child;
                break;
            }
    return entry->second;
}

/// The first child of that name whose attribute has the value, made when missing.
WXmlNode FindOrAppend(const WXmlNode& parent, std::u16string_view name, std::u16string_view attribute,
                      const BvnStringT& value)
{
    bool appended = false;
    const WXmlNode node = FindOrAppendChild(parent, name, attribute, value, &appended);
    if (appended)
        ForgetIndex();
    return node;
}

WXmlNode FindOrAddLanguage(std::u16string_view section, CGlbLang language)
{
    return FindOrAppend(Section(section), kLanguageElement, kLanguageAttribute, language.GetIO_StrFmt());
}

/// The first of the language's words that replaces exactly that text.
WXmlNode WordNode(const BvnStringT& word, CGlbLang language)
{
    if (language.IsNULL())
        return {};
    const auto [entry, added] = LoadedIndex().words.try_emplace(language.GetLangName());
    if (added)
        for (const WXmlNode& node : LanguageNodes(kReplaceSection, language))
            for (const WXmlNode& child : node.GetChildren(kWordElement))
                if (const std::optional<BvnStringT> replace = child.GetAttribute(kReplaceAttribute))
                    entry->second.try_emplace(*replace, child);
    const auto found = entry->second.find(word);
    return found == entry->second.end() ? WXmlNode() : found->second;
}

bool GetOption(const LanguageOption& option, CGlbLang language)
{
    if (language.IsNULL())
        return option.defaultValue;
    if (const WXmlNode found = FirstOfLanguage(option.section, language, option.element))
        return found.GetBoolAttribute(kSetAttribute, true);
    // A new element of its own, even when the language has one already.
    const WXmlNode added = Append(Section(option.section), kLanguageElement);
    added.SetAttribute(kLanguageAttribute, language.GetIO_StrFmt());
    Append(added, option.element).SetBoolAttribute(kSetAttribute, option.defaultValue);
    return option.defaultValue;
}

void SetOption(const LanguageOption& option, bool on, CGlbLang language)
{
    if (const WXmlNode found = FirstOfLanguage(option.section, language, option.element))
        found.SetBoolAttribute(kSetAttribute, on);
}

bool AllQuotes(std::u16string_view section, std::u16string_view element, WXmlNodeList& quotes)
{
    quotes.Clear();
    for (const WXmlNode& language : Root().GetChild(section).GetChildren(kLanguageElement))
        for (const WXmlNode& quote : language.GetChildren(element))
            quotes.Add(quote);
    return !quotes.IsEmpty();
}

bool GetQuotes(std::u16string_view section, std::u16string_view element, BvnStringT& open, BvnStringT& close,
               CGlbLang language)
{
    const WXmlNode quote = FirstOfLanguage(section, language, element);
    if (!quote)
        return false;
    open = quote.GetAttribute(kOpenAttribute).value_or(BvnStringT());
    close = quote.GetAttribute(kCloseAttribute).value_or(BvnStringT());
    return true;
}

bool SetQuotes(std::u16string_view section, std::u16string_view element, const BvnStringT& open,
               const BvnStringT& close, CGlbLang language)
{
    for (const WXmlNode& node : LanguageNodes(section, language))
        if (const WXmlNode old = node.GetChild(element)) {
            RemoveElement(node, old);
            break;
        }
    if (language.IsNULL())
        return false;
    FindOrAppend(FindOrAddLanguage(section, language), element, kOpenAttribute, open)
        .SetAttribute(kCloseAttribute, close);
    return true;
}

} // namespace

bool WSAmendReplaceData::Save()
{
    return WSAmendReplaceDataImpl::GetInstance().Save();
}

void WSAmendReplaceData::Add(const BvnStringT& word, CGlbLang language, const BvnStringT& with)
{
    if (language.IsNULL())
        return;
    FindOrAppend(FindOrAddLanguage(kReplaceSection, language), kWordElement, kReplaceAttribute, word)
        .SetAttribute(kWithAttribute, with);
}

bool WSAmendReplaceData::Lookup(const BvnStringT& word, CGlbLang language, BvnStringT& with) const
{
    const WXmlNode node = WordNode(word, language);
    with = node ? node.GetAttribute(kWithAttribute).value_or(BvnStringT()) : BvnStringT();
    return !with.empty();
}

void WSAmendReplaceData::Remove(const BvnStringT& word, CGlbLang language)
{
    for (const WXmlNode& node : LanguageNodes(kReplaceSection, language))
        if (const WXmlNode found = node.FindChild(kWordElement, kReplaceAttribute, word)) {
            RemoveElement(node, found);
            return;
        }
}

bool WSAmendReplaceData::GetSwiftAmendListForLang(WXmlNodeList& words, CGlbLang language) const
{
    words.Clear();
    for (const WXmlNode& node : LanguageNodes(kReplaceSection, language))
        for (const WXmlNode& word : node.GetChildren(kWordElement))
            words.Add(word);
    return !words.IsEmpty();
}

bool WSAmendReplaceData::GetCapitalizeFirstLetterSetting() const
{
    return Root().GetBoolAttribute(kCapitalizeFirstLetter, true);
}

void WSAmendReplaceData::SetCapitalizeFirstLetterSetting(bool on)
{
    Root().SetBoolAttribute(kCapitalizeFirstLetter, on);
}

bool WSAmendReplaceData::GetCorrectTwoInitialSetting() const
{
    return Root().GetBoolAttribute(kCorrectTwoInitial, true);
}

void WSAmendReplaceData::SetCorrectTwoInitialSetting(bool on)
{
    Root().SetBoolAttribute(kCorrectTwoInitial, on);
}

bool WSAmendReplaceData::GetCapitalizeNameDaysSetting() const
{
    return Root().GetBoolAttribute(kCapitalizeDayName, true);
}

void WSAmendReplaceData::SetCapitalizeNameDaysSetting(bool on)
{
    Root().SetBoolAttribute(kCapitalizeDayName, on);
}

bool WSAmendReplaceData::GetAutomaticalyHyperlinkSetting() const
{
    return Root().GetBoolAttribute(kAutoHyperlink, true);
}

void WSAmendReplaceData::SetAutomaticalyHyperlinkSetting(bool on)
{
    Root().SetBoolAttribute(kAutoHyperlink, on);
}

bool WSAmendReplaceData::GetDialogLanguageSetting(CGlbLang& language) const
{
    const BvnStringT id = Root().GetAttribute(kDialogLanguage).value_or(BvnStringT());
    language = id.empty() ? CGlbLang().SetFromUserLocale() : CGlbLang().SetFromIO_StrFmt(id);
    return !language.IsNULL();
}

void WSAmendReplaceData::SetDialogLanguageSetting(CGlbLang language)
{
    Root().SetAttribute(kDialogLanguage, language.GetIO_StrFmt());
}

bool WSAmendReplaceData::GetReplaceTypingSetting(CGlbLang language)
{
    return GetOption(kReplaceTyping, language);
}

void WSAmendReplaceData::SetReplaceTypingSetting(bool on, CGlbLang language)
{
    SetOption(kReplaceTyping, on, language);
}

bool WSAmendReplaceData::GetChangeQuotesSetting(CGlbLang language)
{
    return GetOption(kChangeQuotes, language);
}

void WSAmendReplaceData::SetChangeQuotesSetting(bool on, CGlbLang language)
{
    SetOption(kChangeQuotes, on, language);
}

bool WSAmendReplaceData::GetStraightQuotesForNumberSetting(CGlbLang language)
{
    return GetOption(kStraightQuotesForNumber, language);
}

void WSAmendReplaceData::SetStraightQuotesForNumberSetting(bool on, CGlbLang language)
{
    SetOption(kStraightQuotesForNumber, on, language);
}

bool WSAmendReplaceData::GetSingleQuotesList(WXmlNodeList& quotes) const
{
    return AllQuotes(kSingleQuoteSection, kSingleQuoteElement, quotes);
}

bool WSAmendReplaceData::GetDoubleQuotesList(WXmlNodeList& quotes) const
{
    return AllQuotes(kDoubleQuoteSection, kDoubleQuoteElement, quotes);
}

bool WSAmendReplaceData::GetSingleQuotesForLang(BvnStringT& open, BvnStringT& close, CGlbLang language) const
{
    return GetQuotes(kSingleQuoteSection, kSingleQuoteElement, open, close, language);
}

bool WSAmendReplaceData::GetDoubleQuotesForLang(BvnStringT& open, BvnStringT& close, CGlbLang language) const
{
    return GetQuotes(kDoubleQuoteSection, kDoubleQuoteElement, open, close, language);
}

bool WSAmendReplaceData::SetSingleQuotesForLang(BvnStringT& open, BvnStringT& close, CGlbLang language)
{
    return SetQuotes(kSingleQuoteSection, kSingleQuoteElement, open, close, language);
}

bool WSAmendReplaceData::SetDoubleQuotesForLang(BvnStringT& open, BvnStringT& close, CGlbLang language)
{
    return SetQuotes(kDoubleQuoteSection, kDoubleQuoteElement, open, close, language);
}
