// Finding, loading and starting the writing-tools library, and converting texts to and from its form.

#include "language/WritingTools.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include <BvnConfig/Folders.h>
#include <Windows/CodePages.h>

namespace {

using WritingTools::LanguageCode;

constexpr char16_t kLibraryFileName[] = u"lgpk.dll";

/// What a failed conversion throws; the callers catch it.
constexpr int kConversionFailed = 1;

/// Words through code page 1252 are handed over in that page.
constexpr uint32_t kAnsiCodePage = CP_WESTERN;

// ---- the shared loader

/// Made on first use; its loader is let go when the process ends.
WritingToolsHolder& TheHolder()
{
    static WritingToolsHolder& holder = *[] {
        auto* made = new WritingToolsHolder;
        std::atexit([] {
            WritingToolsHolder& gone = TheHolder();
            std::unique_ptr<WritingToolsLoader> loader;
            {
                const WriteLock lock(gone.lock);
                gone.destroyed = true;
                gone.current = nullptr;
                loader = std::move(gone.loader);
            }
        });
        return made;
    }();
    return holder;
}

// ---- the uses of the speller and the hyphenator

/// Made on first use and kept to the end of the process, as the loader's holder is.
struct ToolsUseState
{
    std::recursive_mutex mutex;
    LanguageCode hyphenatorLanguage = 0;
};

ToolsUseState& TheToolsUseState()
{
    static ToolsUseState& state = *new ToolsUseState;
    return state;
}

// ---- the converter, with a loader of its own

/// The converter serves the thread that edits or formats; the lock only keeps its making and letting go whole.
struct ConversionState
{
    std::mutex mutex;
    std::unique_ptr<WritingToolsLoader> loader;
    /// Every converted word asks for it, from any thread, so it is read without the lock; it changes only under the
    /// lock.
    std::atomic<WritingTools::Converter*> converter = nullptr;
};

ConversionState& TheConversionState()
{
    static ConversionState state;
    return state;
}

[[noreturn]] void FailConversion()
{
    throw kConversionFailed;
}

/// The length of a 0-terminated text in a buffer of that many units; the whole buffer when it has no terminator.
size_t LengthIn(const char16_t* text, size_t capacity)
{
    return static_cast<size_t>(std::find(text, text + capacity, u'\0') - text);
}

} // namespace

// ---- WritingToolsLoader

WritingToolsLoader::WritingToolsLoader(UserFolder userFolder)
    : m_path(INIGetWTDir() + kLibraryFileName), m_userFolder(userFolder)
{}

WritingToolsLoader::~WritingToolsLoader()
{
    const WritingToolsUse use;
    if (m_speller) {
        m_speller->Terminate();
        m_speller->Release();
    }
    if (m_hyphenator) {
        m_hyphenator->Terminate();
        m_hyphenator->Release();
        // A hyphenator made later has no language yet.
        TheToolsUseState().hyphenatorLanguage = 0;
    }
    // The library object unloads the library as it goes.
    m_library.reset();
}

bool WritingToolsLoader::Load()
{
    if (!m_library) {
        // Kept even when loading fails, so that this loader does not look for the file again.
        m_library = std::make_unique<BvnUtils::BvnLibrary>(m_path);
        if (!m_library->Load())
            return false;
    }
    if (m_loader)
        return true;
    const auto entry = reinterpret_cast<WritingTools::EntryFunction>(m_library->GetEntry(WritingTools::kEntryName));
    m_loader = entry ? entry() : nullptr;
    return m_loader != nullptr;
}

void WritingToolsLoader::Initialise()
{
    if (m_loader || !Load())
        return;
    const BvnPlatform::BvnStringT productKey = INIGetRegistryProductKey();
    const BvnPlatform::BvnStringT toolsFolder = INIGetWTDir();
    const BvnPlatform::BvnStringT dataFolder = INIGetWTDataDir();
    const BvnPlatform::BvnStringT userFolder = m_userFolder == UserFolder::Graphics
                                                   ? GetUserProfileGraphicsDir()
                                                   : CFileLocations::GetFileLocationsWritingToolsDir();
    m_loader->Initialise(productKey.c_str(), toolsFolder.c_str(), dataFolder.c_str(), userFolder.c_str());
}

template <class Tool>
Tool* WritingToolsLoader::CreateTool(const WritingTools::Guid& toolClass, const WritingTools::Guid& toolInterface)
{
    Initialise();
    void* object = nullptr;
    if (!Load() || m_loader->CreateObject(toolClass, toolInterface, &object) < 0)
        return nullptr;
    return static_cast<Tool*>(object);
}

WritingTools::Speller* WritingToolsLoader::GetSpeller()
{
    const WritingToolsUse use;
    if (!m_speller)
        m_speller = CreateTool<WritingTools::Speller>(WritingTools::kSpellerClass, WritingTools::kSpellerInterface);
    return m_speller;
}

WritingTools::Hyphenator* WritingToolsLoader::GetHyphenator()
{
    const WritingToolsUse use;
    if (!m_hyphenator)
        m_hyphenator =
            CreateTool<WritingTools::Hyphenator>(WritingTools::kLanguageToolsClass, WritingTools::kHyphenatorInterface);
    return m_hyphenator;
}

WritingTools::Converter* WritingToolsLoader::CreateConverter()
{
    return CreateTool<WritingTools::Converter>(WritingTools::kLanguageToolsClass, WritingTools::kConverterInterface);
}

WritingToolsLoader& GetWritingToolsLoader()
{
    WritingToolsHolder& holder = TheHolder();
    if (WritingToolsLoader* loader = holder.current.load(std::memory_order_acquire))
        return *loader;
    const WriteLock lock(holder.lock);
    // Once the process has let go of its loader, a late use makes one that stays to the end.
    if (!holder.loader)
        holder.loader = std::make_unique<WritingToolsLoader>();
    holder.current.store(holder.loader.get(), std::memory_order_release);
    return *holder.loader;
}

// ---- WritingToolsUse

WritingToolsUse::WritingToolsUse()
{
    TheToolsUseState().mutex.lock();
}

WritingToolsUse::~WritingToolsUse()
{
    TheToolsUseState().mutex.unlock();
}

LanguageCode WritingToolsUse::HyphenatorLanguage() const
{
    return TheToolsUseState().hyphenatorLanguage;
}

WritingTools::Status WritingToolsUse::SelectForHyphenation(WritingTools::Hyphenator& hyphenator, LanguageCode code)
{
    const WritingTools::Status status = hyphenator.SelectLanguage(code);
    TheToolsUseState().hyphenatorLanguage = status == 0 ? code : 0;
    return status;
}

// ---- the converter

WritingTools::Converter* WritingToolsConverter()
{
    ConversionState& state = TheConversionState();
    if (WritingTools::Converter* converter = state.converter.load(std::memory_order_acquire))
        return converter;
    const std::lock_guard lock(state.mutex);
    if (!state.converter.load(std::memory_order_relaxed)) {
        if (!state.loader)
            state.loader = std::make_unique<WritingToolsLoader>(WritingToolsLoader::UserFolder::WritingTools);
        state.converter.store(state.loader->CreateConverter(), std::memory_order_release);
    }
    return state.converter.load(std::memory_order_relaxed);
}

bool GetWritingToolsConverter()
{
    return WritingToolsConverter() != nullptr;
}

void ReleaseWritingToolsConverter()
{
    ConversionState& state = TheConversionState();
    std::unique_ptr<WritingToolsLoader> loader;
    {
        const std::lock_guard lock(state.mutex);
        if (WritingTools::Converter* converter = state.converter.exchange(nullptr))
            converter->Release();
        loader = std::move(state.loader);
    }
}

bool IsTooLongForWritingTools(const CGlbChar* text, CGlbLang language)
{
    // The size of the UTF-16 form, terminator included.
    constexpr size_t kLongestPolishBytes = 128;
    constexpr CGlbLang kPolish{"PLK"};
    return language == kPolish && (CGlbChar::strlen(text) + 1) * kWritingToolsUnitBytes > kLongestPolishBytes;
}

int32_t ConvertToWritingToolsText(const CGlbChar* text, char16_t* target, int32_t length, int32_t targetSize,
                                  LanguageCode)
{
    if (!text || !target || length < 0 || targetSize <= 0)
        FailConversion();
    const GlbStringView characters = CGlbChar::View(text);
    const BvnPlatform::BvnStringT units =
        CGlbChar::GlbStrToWStr(characters.first(std::min(characters.size(), static_cast<size_t>(length))));
    WritingTools::Converter* converter = WritingToolsConverter();
    if (!converter)
        FailConversion();
    std::fill(target, target + targetSize, u'\0');
    char16_t* into = target;
    uint32_t size = static_cast<uint32_t>(targetSize);
    int32_t status = WritingTools::kConversionPending;
    converter->Convert(WritingTools::kLibraryForm, &into, WritingTools::kHostForm, units.c_str(), &size, 0, 0, 0,
                       &status);
    if (status != WritingTools::kConverted)
        FailConversion();
    return static_cast<int32_t>(LengthIn(target, static_cast<size_t>(targetSize)));
}

int32_t ConvertFromWritingToolsText(const char16_t* text, CGlbChar* target, int32_t length, int32_t targetSize,
                                    LanguageCode)
{
    if (!text || !target || length < 0 || targetSize < 0)
        FailConversion();
    const BvnPlatform::BvnStringT source(text, LengthIn(text, static_cast<size_t>(length)));
    WritingTools::Converter* converter = WritingToolsConverter();
    if (!converter)
        FailConversion();
    std::vector<char16_t> converted(source.size() * 2 + 1, u'\0');
    char16_t* into = converted.data();
    uint32_t size = static_cast<uint32_t>(converted.size());
    int32_t status = WritingTools::kConversionPending;
    converter->Convert(WritingTools::kHostForm, &into, WritingTools::kLibraryForm, source.c_str(), &size, 0, 0, 0,
                       &status);
    if (status != WritingTools::kConverted)
        FailConversion();
    const GlbString characters =
        CGlbChar::WStrToGlbStr(std::u16string_view(converted.data(), LengthIn(converted.data(), converted.size())));
    // A text cut short would be another word, so one that does not fit is a failure.
    if (characters.size() > static_cast<size_t>(targetSize))
        FailConversion();
    std::ranges::copy(characters, target);
    return static_cast<int32_t>(characters.size());
}

// ---- WritingToolsTextBuffer

WritingToolsTextBuffer::WritingToolsTextBuffer(const CGlbChar* text, LanguageCode language, bool ansi)
{
    const GlbStringView word = CGlbChar::View(text);
    // Each character may take two units, and the terminator one.
    m_text.assign(word.size() * 2 + 2, u'\0');
    const auto size = static_cast<int32_t>(m_text.size());
    if (!ansi) {
        m_length = ConvertToWritingToolsText(text, m_text.data(), static_cast<int32_t>(word.size()), size, language);
        return;
    }
    const std::string bytes = CGlbChar::GlbCharToMBChar_Buff(word, kAnsiCodePage);
    WritingTools::Converter* converter = WritingToolsConverter();
    if (!converter || m_text.size() > UINT16_MAX)
        FailConversion();
    uint16_t status = WritingTools::kConversionPending;
    converter->ConvertAnsi(m_text.data(), static_cast<uint16_t>(m_text.size()), bytes.data(),
                           static_cast<int32_t>(bytes.size()), language, &status);
    if (status != WritingTools::kConverted)
        FailConversion();
    m_length = static_cast<int32_t>(std::min(bytes.size(), LengthIn(m_text.data(), m_text.size())));
}
