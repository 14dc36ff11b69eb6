// The user's language files: the settings of correction while typing with their replacements and quotes, the list
// of the user's own hyphenations, and the type-assist rule file. The first byte chooses the file, the rest is what it
// holds. Each is put where the engine looks for it and loaded as a new start of the engine loads it; then words are
// typed into a hyphenated text, which goes round, and the file is written back.

#include <BvnConfig/Folders.h>
#include <BvnUtils/Singleton.h>
#include <BvnUtils/SystemIO.h>
#include <QmkTxt/Attributes.h>
#include <QmkTxt/ParagraphRecords.h>
#include <QmkTxt/TypeAssistRules.h>

#include "core/TextImp.h"
#include "core/TextInfo.h"
#include "language/CustomHyphens.h"
#include "language/Lifetime.h"
#include "language/SAmendReplace.h"
#include "language/TypeAssistRules.h"
#include "support/Editing.h"
#include "support/Engine.h"
#include "support/Target.h"

using namespace fuzzing;
using BvnPlatform::BvnStringT;

namespace {

enum class File : uint8_t
{
    Settings,
    Hyphenations,
    Rules,
};
constexpr size_t kFiles = 3;

constexpr CGlbLang kEnglish{"ENU"};
const TXT_Hyphenate kHyphenateAll{true, true, true, 4, 2, 2, 0};

BvnStringT PathOf(File file)
{
    static constexpr const char16_t* kNames[] = {u"SAmendReplace.xml", u"Hyphenations.xml", u"TypeAssist.lst"};
    return SystemIO::Path::Combine(GetUserProfileCustomDir(), kNames[static_cast<size_t>(file)]);
}

TYPEASSIST_CONTEXT& Rules()
{
    return *Engine().typeAssist;
}

/// The process-wide lists and the rules go, so that the next use reads the files again.
void Forget()
{
    ShutDownWordLists();
    ACT_LoadAutoCorrect(&Rules(), PathOf(File::Rules).c_str());
}

std::string ReadBack(File file)
{
    return SystemIO::File::ReadAllBytes(PathOf(file)).value_or(std::string());
}

void TypeIntoHyphenatedText()
{
    const std::u16string_view paragraphs[] = {u"teh extraordinarily", u"hyphenation"};
    const std::unique_ptr<TextImp> text = NewText(paragraphs);
    if (!text)
        return;
    TXT_Attributes hyphenated;
    hyphenated.SetHyphenate(kHyphenateAll);
    text->SetTextAttributes(hyphenated, QmkTxt::CharRange{{0, 0}, {1, 0}});
    {
        EditSession session(*text);
        session.Type(u" teh \"q\" 'a' i monday www.x.org THe\r");
    }
    FormatDrawAndSave(*text);
}

void WriteBack(File file)
{
    if (file == File::Rules) {
        Rules().modified = true;
        ACT_SaveAutoCorrect(&Rules());
    } else if (file == File::Hyphenations) {
        BvnUtils::Singleton<WCustomHyphenXmlData>::GetInstance().Save();
    } else {
        BvnUtils::Singleton<WSAmendReplaceData>::GetInstance().Save();
    }
}

void AddRule(std::u16string_view key, std::u16string_view replacement)
{
    std::vector<CGlbChar> k = CGlbChar::WStrToGlbStr(key), r = CGlbChar::WStrToGlbStr(replacement);
    k.push_back(CGlbChar());
    r.push_back(CGlbChar());
    ACT_InsertRule(Rules().rules, k.data(), r.data());
}

Bytes Seed(File file, std::string_view bytes)
{
    return Prefixed(static_cast<size_t>(file), {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Engine();
    Input input({data, size});
    const auto file = static_cast<File>(input.Choice(kFiles));
    const std::span<const uint8_t> bytes = input.Rest();
    ShutDownWordLists();
    SystemIO::File::WriteAllBytes(PathOf(file), {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    if (file == File::Rules)
        ACT_LoadAutoCorrect(&Rules(), PathOf(file).c_str());
    TypeIntoHyphenatedText();
    WriteBack(file);
    SystemIO::File::Delete(PathOf(file));
    Forget();
    return 0;
}

std::vector<Bytes> FuzzSeeds()
{
    Engine();
    Forget();
    std::vector<Bytes> seeds;

    WSAmendReplaceData& settings = BvnUtils::Singleton<WSAmendReplaceData>::GetInstance();
    settings.Add(u"teh", kEnglish, u"the");
    settings.SetCapitalizeNameDaysSetting(true);
    BvnStringT open = u"\u00AB", close = u"\u00BB";
    settings.SetDoubleQuotesForLang(open, close, kEnglish);
    settings.Save();
    seeds.push_back(Seed(File::Settings, ReadBack(File::Settings)));

    WCustomHyphenXmlData& hyphens = BvnUtils::Singleton<WCustomHyphenXmlData>::GetInstance();
    hyphens.Add(u"extraordinarily", kEnglish, u"ex-tra-or-di-nar-i-ly");
    hyphens.Add(u"hyphenation", kEnglish, u"hy-phen-ation");
    hyphens.Save();
    seeds.push_back(Seed(File::Hyphenations, ReadBack(File::Hyphenations)));

    AddRule(u"teh", u"the");
    AddRule(u"(c)", u"\u00A9");
    Rules().modified = true;
    ACT_SaveAutoCorrect(&Rules());
    seeds.push_back(Seed(File::Rules, ReadBack(File::Rules)));

    for (const File file : {File::Settings, File::Hyphenations, File::Rules})
        SystemIO::File::Delete(PathOf(file));
    Forget();
    return seeds;
}
