#include "Library.h"

#include <BvnCharacter/GlbLang.h>
#include <BvnConfig/Folders.h>
#include <BvnUtils/SystemIO.h>

#include <pugixml.hpp>
#include <sys/stat.h>

#include <map>
#include <mutex>

namespace WritingToolsLibrary {

namespace {

// Where the application keeps the user's replacement list, and how its words are laid out there.
constexpr char16_t kFileName[] = u"SAmendReplace.xml";
constexpr char kRoot[] = "SwiftAmendSetting";
constexpr char kReplaceSection[] = "SAmendReplaceWith";
constexpr char kLanguageElement[] = "language";
constexpr char kLanguageAttribute[] = "langID";
constexpr char kWordElement[] = "word";
constexpr char kReplaceAttribute[] = "replace";
constexpr char kWithAttribute[] = "with";

/// What tells that the file changed since it was read.
struct FileStamp
{
    std::string path;
    bool exists = false;
    int64_t seconds = 0;
    int64_t nanoseconds = 0;
    int64_t size = 0;

    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

/// Taken whenever a language is selected, so with one look at the file.
FileStamp StampOf(std::string path)
{
    FileStamp stamp{.path = std::move(path)};
    struct stat status = {};
    stamp.exists = ::stat(stamp.path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
    if (stamp.exists) {
        stamp.seconds = status.st_mtim.tv_sec;
        stamp.nanoseconds = status.st_mtim.tv_nsec;
        stamp.size = status.st_size;
    }
    return stamp;
}

/// Each language's words, by the writing-tools code of the list's language. A language may stand in the file more
/// than once, and the first word of a kind wins, as the application looks its words up.
std::map<LanguageCode, Replacements> Read(const FileStamp& stamp)
{
    std::map<LanguageCode, Replacements> lists;
    pugi::xml_document document;
    if (!stamp.exists || !document.load_file(stamp.path.c_str()))
        return lists;
    const pugi::xml_node section = document.child(kRoot).child(kReplaceSection);
    for (const pugi::xml_node language : section.children(kLanguageElement)) {
        const LanguageCode code =
            CGlbLang().SetFromIO_StrFmt(FromUtf8(language.attribute(kLanguageAttribute).as_string())).GetWTLang();
        if (code == 0)
            continue;
        for (const pugi::xml_node word : language.children(kWordElement)) {
            std::u16string key = FromUtf8(word.attribute(kReplaceAttribute).as_string());
            std::u16string with = FromUtf8(word.attribute(kWithAttribute).as_string());
            // A word without a replacement replaces nothing.
            if (!key.empty() && !with.empty())
                lists[code].emplace(std::move(key), std::move(with));
        }
    }
    return lists;
}

class ReplacementFile
{
public:
    static ReplacementFile& Instance()
    {
        static ReplacementFile& file = *new ReplacementFile;
        return file;
    }

    std::shared_ptr<const Replacements> Of(LanguageCode code)
    {
        const BvnPlatform::BvnStringT path = SystemIO::Path::Combine(GetUserProfileCustomDir(), kFileName);
        const FileStamp stamp = StampOf(SystemIO::Path::ToNative(path));
        const std::lock_guard lock(m_mutex);
        if (!(stamp == m_stamp)) {
            m_lists.clear();
            for (auto& [language, words] : Read(stamp))
                m_lists.emplace(language, std::make_shared<const Replacements>(std::move(words)));
            m_stamp = stamp;
        }
        const auto found = m_lists.find(code);
        return found == m_lists.end() ? m_none : found->second;
    }

private:
    std::mutex m_mutex;
    FileStamp m_stamp;
    std::map<LanguageCode, std::shared_ptr<const Replacements>> m_lists;
    const std::shared_ptr<const Replacements> m_none = std::make_shared<const Replacements>();
};

} // namespace

std::shared_ptr<const Replacements> ReplacementListOf(LanguageCode code)
{
    return ReplacementFile::Instance().Of(code);
}

} // namespace WritingToolsLibrary
