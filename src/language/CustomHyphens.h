#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include <BvnCharacter/GlbLang.h>
#include <BvnPlatform/String.h>

class WXmlDoc;
class WXmlNode;

/// The user's own hyphenation of words, per language, kept in the user's custom folder. The process has one,
/// reached through BvnUtils::Singleton. A language of 0 stands for none, and then nothing is found or changed.
class WCustomHyphenXmlData
{
public:
    /// Loads the user's file, or starts from an empty list when there is none. A file that cannot be read is set
    /// aside, never written over.
    WCustomHyphenXmlData();
    /// Does not save.
    ~WCustomHyphenXmlData();

    /// False when the file could not be read; it is then kept under another name, and the list starts empty.
    bool Load();
    /// False when it could not be written, or when a file that could not be read could not be set aside either.
    bool Save();

    /// `hyphenated` is the word with a hyphen-minus at every place where it may break.
    void Add(const BvnPlatform::BvnStringT& original, CGlbLang language, const BvnPlatform::BvnStringT& hyphenated);
    /// `hyphenated` is emptied when the word is not there. True when it is, with a hyphenated form.
    bool Lookup(const BvnPlatform::BvnStringT& original, CGlbLang language, BvnPlatform::BvnStringT& hyphenated) const;
    /// The places of the word's hyphens, in increasing order; a hyphen in front is not one.
    bool LookupHyphenIndex(const BvnPlatform::BvnStringT& original, CGlbLang language,
                           std::vector<unsigned>& positions) const;
    void Remove(const BvnPlatform::BvnStringT& original, CGlbLang language);
    int32_t Count(CGlbLang language) const;
    /// False while no language has a word list, when no word can be found.
    bool HoldsAnyLanguage() const;
    /// Both are emptied when there is no such word. True when both are not empty.
    bool GetAt(int32_t index, CGlbLang language, BvnPlatform::BvnStringT& original,
               BvnPlatform::BvnStringT& hyphenated) const;

    bool GetShowAllLanguages() const;
    void SetShowAllLanguages(bool on);
    bool GetInsertWhileTyping() const;
    void SetInsertWhileTyping(bool on);
    bool GetInsertWhenPastingOrImporting() const;
    void SetInsertWhenPastingOrImporting(bool on);

private:
    WXmlNode LanguageNode(CGlbLang language) const;
    WXmlNode WordNode(const BvnPlatform::BvnStringT& original, CGlbLang language) const;

    std::unique_ptr<WXmlDoc> m_document;
    /// Whether the document has a language element, which only loading and adding change. Every typed or imported
    /// word asks, and formatting threads ask while they hyphenate.
    std::atomic<bool> m_holdsAnyLanguage = false;
    /// The user's file could not be read nor moved, so it is never written over.
    bool m_keepFile = false;
};
