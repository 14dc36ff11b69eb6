#pragma once

#include <BvnCharacter/GlbLang.h>
#include <BvnPlatform/String.h>

#include <memory>

class WXmlDoc;
class WXmlNodeList;
class WSAmendReplaceDataImpl;

/// The settings of correction while typing, kept in the user's replacement file. The process has one, reached through
/// BvnUtils::Singleton; it forwards to the one loaded document, which outlives it and is saved when the process
/// lets it go. A language of 0 stands for none, and then nothing is found or changed.
class WSAmendReplaceData
{
public:
    bool Save();

    // The user's replacements: typing `word` gives `with`.
    void Add(const BvnPlatform::BvnStringT& word, CGlbLang language, const BvnPlatform::BvnStringT& with);
    /// `with` is emptied when there is no replacement. True when there is one that is not empty.
    bool Lookup(const BvnPlatform::BvnStringT& word, CGlbLang language, BvnPlatform::BvnStringT& with) const;
    void Remove(const BvnPlatform::BvnStringT& word, CGlbLang language);
    bool GetSwiftAmendListForLang(WXmlNodeList& words, CGlbLang language) const;

    // The settings of all languages. Each is on unless the user turned it off.
    bool GetCapitalizeFirstLetterSetting() const;
    void SetCapitalizeFirstLetterSetting(bool on);
    bool GetCorrectTwoInitialSetting() const;
    void SetCorrectTwoInitialSetting(bool on);
    bool GetCapitalizeNameDaysSetting() const;
    void SetCapitalizeNameDaysSetting(bool on);
    /// Whether typed and imported web and mail addresses become hot links.
    bool GetAutomaticalyHyperlinkSetting() const;
    void SetAutomaticalyHyperlinkSetting(bool on);
    /// The user's locale when none was chosen. False when that gives no language either.
    bool GetDialogLanguageSetting(CGlbLang& language) const;
    void SetDialogLanguageSetting(CGlbLang language);

    // The settings of one language. Reading one that the file lacks adds it with its default; writing one that the
    // file lacks changes nothing.
    bool GetReplaceTypingSetting(CGlbLang language);
    void SetReplaceTypingSetting(bool on, CGlbLang language);
    bool GetChangeQuotesSetting(CGlbLang language);
    void SetChangeQuotesSetting(bool on, CGlbLang language);
    bool GetStraightQuotesForNumberSetting(CGlbLang language);
    void SetStraightQuotesForNumberSetting(bool on, CGlbLang language);

    // Quote pairs. A getter leaves the strings as they are when the language has no pair.
    bool GetSingleQuotesList(WXmlNodeList& quotes) const;
    bool GetDoubleQuotesList(WXmlNodeList& quotes) const;
    bool GetSingleQuotesForLang(BvnPlatform::BvnStringT& open, BvnPlatform::BvnStringT& close, CGlbLang language) const;
    bool GetDoubleQuotesForLang(BvnPlatform::BvnStringT& open, BvnPlatform::BvnStringT& close, CGlbLang language) const;
    /// True when a pair was written.
    bool SetSingleQuotesForLang(BvnPlatform::BvnStringT& open, BvnPlatform::BvnStringT& close, CGlbLang language);
    bool SetDoubleQuotesForLang(BvnPlatform::BvnStringT& open, BvnPlatform::BvnStringT& close, CGlbLang language);
};

/// The loaded replacement file of the process, made on first use: the user's own, else the installation's, else an
/// empty one, which is then written as the user's. A user's file that cannot be read is set aside first.
class WSAmendReplaceDataImpl
{
public:
    static WSAmendReplaceDataImpl& GetInstance();
    /// Saves the document and lets it go; the next use loads the file again.
    static void DestroyInstance();

    WSAmendReplaceDataImpl(const WSAmendReplaceDataImpl&) = delete;
    WSAmendReplaceDataImpl& operator=(const WSAmendReplaceDataImpl&) = delete;
    ~WSAmendReplaceDataImpl();

    bool Save() const;
    WXmlDoc& Document() { return *m_document; }

private:
    WSAmendReplaceDataImpl();
    void Load();

    std::unique_ptr<WXmlDoc> m_document;
};
