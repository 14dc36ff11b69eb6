#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include <BvnCharacter/GlbChar.h>
#include <BvnCharacter/GlbLang.h>
#include <BvnUtils/Library.h>
#include <BvnUtils/Lock.h>
#include <BvnWritingTools/WritingTools.h>

// The engine's way to the writing-tools library: finding and loading it, the objects it is asked for, and the
// conversion of texts and languages between the engine and the library.

/// The library counts lengths and offsets in bytes of 16-bit units.
constexpr uint16_t kWritingToolsUnitBytes = 2;
/// How the library is asked to keep a word or a rule that is added to the user's list.
constexpr uint16_t kUserListFlags = 2;

/// One loaded instance of the library. Whatever it cannot load or create answers null, and the caller goes on
/// without the writing tools.
class WritingToolsLoader
{
public:
    /// The last folder that the library is told of when it starts.
    enum class UserFolder
    {
        /// The user's graphics, for the loader that hands out the speller and the hyphenator.
        Graphics,
        /// The writing tools' own, for the loader of the converter.
        WritingTools,
    };

    /// The library is looked for in the writing-tools folder; nothing is loaded before it is needed.
    explicit WritingToolsLoader(UserFolder userFolder = UserFolder::Graphics);
    ~WritingToolsLoader();
    WritingToolsLoader(const WritingToolsLoader&) = delete;
    WritingToolsLoader& operator=(const WritingToolsLoader&) = delete;

    /// Null when the library or the object is missing; asked again at every call until it is there.
    WritingTools::Speller* GetSpeller();
    WritingTools::Hyphenator* GetHyphenator();
    /// Null when the library or the object is missing. The caller releases the object.
    WritingTools::Converter* CreateConverter();

private:
    bool Load();
    void Initialise();
    /// The library's object of the class and interface, or null where the library or the object is missing.
    template <class Tool>
    Tool* CreateTool(const WritingTools::Guid& toolClass, const WritingTools::Guid& toolInterface);

    BvnPlatform::BvnStringT m_path;
    UserFolder m_userFolder;
    std::unique_ptr<BvnUtils::BvnLibrary> m_library;
    WritingTools::Loader* m_loader = nullptr;
    WritingTools::Speller* m_speller = nullptr;
    WritingTools::Hyphenator* m_hyphenator = nullptr;
};

/// What the process keeps of the shared loader.
struct WritingToolsHolder
{
    std::unique_ptr<WritingToolsLoader> loader;
    /// The loader while there is one. Every checked word asks for it, from any thread, so it is read without the
    /// lock; it changes only under the lock.
    std::atomic<WritingToolsLoader*> current = nullptr;
    bool destroyed = false;
    Lockable lock;
};

/// The process's shared loader, which hands out the speller and the hyphenator. Never null.
WritingToolsLoader& GetWritingToolsLoader();

/// The library has one speller and one hyphenator for the whole process, and neither may be called from two threads
/// at once. Each use of either, together with the language selected for it, is made while one of these is held. The
/// same thread may hold several: a use may open a session that uses the tools again.
class WritingToolsUse
{
public:
    WritingToolsUse();
    ~WritingToolsUse();
    WritingToolsUse(const WritingToolsUse&) = delete;
    WritingToolsUse& operator=(const WritingToolsUse&) = delete;

    /// The language that the hyphenator was last told to select, by any session; 0 when that failed or none was.
    WritingTools::LanguageCode HyphenatorLanguage() const;
    /// Selects the language for the hyphenator and remembers it. Answers the hyphenator's status.
    WritingTools::Status SelectForHyphenation(WritingTools::Hyphenator& hyphenator, WritingTools::LanguageCode code);
};

/// The library's converter, made on first use by a loader of its own; null when the library lacks it.
WritingTools::Converter* WritingToolsConverter();
/// Whether the library's converter is there.
bool GetWritingToolsConverter();
/// Lets go of the converter and its loader, as a closed speller session does; the next use makes both again.
void ReleaseWritingToolsConverter();

/// Whether the library refuses the 0-terminated text for the language: it checks Polish texts only up to a size.
bool IsTooLongForWritingTools(const CGlbChar* text, CGlbLang language);

/// Converts a 0-terminated text into the library's form, in a target of `targetSize` 16-bit units. Answers the
/// converted length; throws an int when the conversion fails.
int32_t ConvertToWritingToolsText(const CGlbChar* text, char16_t* target, int32_t length, int32_t targetSize,
                                  WritingTools::LanguageCode language);
/// The other way. Answers the number of characters written; throws an int when the conversion fails.
int32_t ConvertFromWritingToolsText(const char16_t* text, CGlbChar* target, int32_t length, int32_t targetSize,
                                    WritingTools::LanguageCode language);

/// A word in the library's form. Throws an int when the word cannot be converted.
class WritingToolsTextBuffer
{
public:
    /// With `ansi`, the word's font covers only code page 1252, and the word goes through that code page.
    WritingToolsTextBuffer(const CGlbChar* text, WritingTools::LanguageCode language, bool ansi);

    const char16_t* Text() const { return m_text.data(); }
    /// In 16-bit units, the terminator left out.
    int32_t Length() const { return m_length; }

private:
    std::vector<char16_t> m_text;
    int32_t m_length = 0;
};

// Languages as the writing tools name them.

/// The language of a session: the code the library is asked about, and the code as it was chosen.
struct WritingToolsLanguage
{
    WritingTools::LanguageCode base = 0;
    WritingTools::LanguageCode code = 0;
};

/// Dialects and the language they are checked and hyphenated as.
struct WritingToolsDialectTable
{
    /// A code of no dialect is its own base.
    static WritingTools::LanguageCode Fold(WritingTools::LanguageCode code);
};

/// The installer's features that hold each language's module.
struct WritingToolsFeatureTable
{
    /// Empty for a code that no feature holds.
    static std::u16string_view FeatureOf(WritingTools::LanguageCode code);
};

/// True when the user's keyboard gave the language; otherwise `out` holds the localized default.
bool GetDefaultWritingToolsLanguage(WritingToolsLanguage& out);
/// False when the localized default is empty.
bool GetResourceDefaultWritingToolsLanguage(WritingToolsLanguage& out);
/// The code of the user's default keyboard language as the converter has it; 0 for none.
WritingTools::LanguageCode GetKeyboardWritingToolsLanguage();
