#include <BvnConfig/Folders.h>
#include <BvnUtils/SystemIO.h>
#include <BvnUtl/List.h>
#include <control/Folders.h>
#include <control/Installation.h>
#include <control/Messages.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language/OwnEngineState.h"
#include "language/TypeAssistRules.h"
#include "support/TextTest.h"

using BvnPlatform::BvnStringT;

namespace {

constexpr uint32_t kRuleFileType = 0x61707974;
constexpr char16_t kFileName[] = u"rules.lst";

struct Pair
{
    std::u16string key;
    std::u16string replacement;
};

/// A rule file as the host writes one: a leading item, then each pair as 16-bit units.
void WriteRuleFile(const BvnStringT& folder, int32_t format, const std::vector<Pair>& pairs,
                   std::u16string_view name = kFileName)
{
    HMEM list = LIST_Ctor();
    const uint32_t leading = 0;
    ASSERT_TRUE(LIST_Push(list, &leading, sizeof leading));
    for (const auto& [key, replacement] : pairs) {
        std::u16string item = key + u'\0' + replacement + u'\0';
        std::vector<uint8_t> bytes;
        for (const char16_t unit : item) {
            bytes.push_back(static_cast<uint8_t>(unit));
            bytes.push_back(static_cast<uint8_t>(unit >> 8));
        }
        ASSERT_TRUE(LIST_Push(list, bytes.data(), static_cast<uint32_t>(bytes.size())));
    }
    ASSERT_TRUE(LIOSaveListToFile(folder, name, 0, kRuleFileType, format, list));
    LIST_Dtor(list);
}

/// The rules in memory, in their order.
std::vector<Pair> RulesOf(const TYPEASSIST_CONTEXT& context)
{
    std::vector<Pair> rules;
    for (int32_t i = 0; i < LIST_LSize(context.rules); ++i) {
        const std::span<const uint8_t> item = LIST_LGetIth(context.rules, i);
        Pair pair;
        std::u16string* into = &pair.key;
        for (size_t at = 0; at + 4 <= item.size(); at += 4) {
            const auto code = static_cast<char16_t>(item[at] | item[at + 1] << 8);
            if (code == 0 && into == &pair.replacement)
                break;
            if (code == 0)
                into = &pair.replacement;
            else
                into->push_back(code);
        }
        rules.push_back(pair);
    }
    return rules;
}

std::vector<std::u16string> KeysOf(const TYPEASSIST_CONTEXT& context)
{
    std::vector<std::u16string> keys;
    for (const Pair& rule : RulesOf(context))
        keys.push_back(rule.key);
    return keys;
}

class TypeAssistRules : public testing::Test
{
protected:
    ~TypeAssistRules() override { ACT_FreeContext(&m_context); }

    BvnStringT Folder() const { return GetUserProfileCustomDir(); }
    BvnStringT Path() const { return SystemIO::Path::Combine(Folder(), kFileName); }

    const HostControl::TemporaryProfile m_profile;
    TYPEASSIST_CONTEXT m_context;
};

} // namespace

TEST_F(TypeAssistRules, AnUnsortedFileLoadsSortedByTheFoldedKey)
{
    WriteRuleFile(Folder(), 4099, {{u"zebra", u"Zebra"}, {u"Apple", u"apple"}, {u"banana", u"Banana"}, {u"é", u"e"}});
    EXPECT_EQ(ACT_LoadAutoCorrect(&m_context, Path().c_str()), 1);
    EXPECT_TRUE(m_context.loaded);
    EXPECT_FALSE(m_context.modified);
    EXPECT_EQ(KeysOf(m_context), (std::vector<std::u16string>{u"Apple", u"banana", u"zebra", u"é"}));
    EXPECT_EQ(RulesOf(m_context)[0].replacement, u"apple");
    EXPECT_EQ(ACT_SaveAutoCorrect(&m_context), 0) << "nothing changed since loading";
}

TEST_F(TypeAssistRules, KeysEqualAfterFoldingAbandonTheWholeCurrentList)
{
    WriteRuleFile(Folder(), 4099, {{u"Teh", u"The"}, {u"teh", u"the"}});
    EXPECT_EQ(ACT_LoadAutoCorrect(&m_context, Path().c_str()), 1);
    EXPECT_TRUE(m_context.loaded);
    EXPECT_EQ(LIST_LSize(m_context.rules), 0);
}

TEST_F(TypeAssistRules, AnOlderUnsortedListIsSortedAndWrittenBackInTheCurrentForm)
{
    WriteRuleFile(Folder(), 4097, {{u"wierd", u"weird"}, {u"adn", u"and"}});
    EXPECT_EQ(ACT_LoadAutoCorrect(&m_context, Path().c_str()), 1);
    EXPECT_EQ(KeysOf(m_context), (std::vector<std::u16string>{u"adn", u"wierd"}));
    // The older form converts as it is read, so the list is in order and unchanged.
    EXPECT_FALSE(m_context.modified);

    m_context.modified = true;
    EXPECT_EQ(ACT_SaveAutoCorrect(&m_context), 1);
    int32_t format = 0;
    HMEM written = LIOReadListFromFile(Folder(), kFileName, 0, &format);
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(format, 4099);
    EXPECT_EQ(LIST_LSize(written), 3) << "a leading item and the two rules";
    LIST_Dtor(written);
}

TEST_F(TypeAssistRules, AnOlderListThatCannotBeConvertedIsKeptInHostCharacters)
{
    WriteRuleFile(Folder(), 4098, {{u"Teh", u"The"}, {u"teh", u"the"}});
    EXPECT_EQ(ACT_LoadAutoCorrect(&m_context, Path().c_str()), 1);
    const std::vector<Pair> rules = RulesOf(m_context);
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_EQ(rules[1].key, u"teh");
    EXPECT_EQ(rules[1].replacement, u"the");

    TYPEASSIST_CONTEXT unknown;
    WriteRuleFile(Folder(), 17, {{u"Teh", u"The"}, {u"teh", u"the"}});
    ACT_LoadAutoCorrect(&unknown, Path().c_str());
    EXPECT_EQ(LIST_LSize(unknown.rules), 0);
    ACT_FreeContext(&unknown);
}

TEST_F(TypeAssistRules, InsertingKeepsTheOrderAndRefusesAFoldedTwin)
{
    HMEM list = LIST_Ctor();
    const auto insert = [&](std::u16string_view key) {
        const GlbString k = CGlbChar::WStrToGlbStr(BvnStringT(key) + u'\0');
        const GlbString r = CGlbChar::WStrToGlbStr(u"x\0");
        std::vector<CGlbChar> kz(k.begin(), k.end());
        kz.push_back(CGlbChar());
        std::vector<CGlbChar> rz(r.begin(), r.end());
        rz.push_back(CGlbChar());
        return ACT_InsertRule(list, kz.data(), rz.data());
    };
    EXPECT_EQ(insert(u"mango"), 1);
    EXPECT_EQ(insert(u"Apple"), 1);
    EXPECT_EQ(insert(u"zebra"), 1);
    EXPECT_EQ(insert(u"kiwi"), 1);
    EXPECT_EQ(insert(u"APPLE"), 0);
    m_context.rules = list;
    EXPECT_EQ(KeysOf(m_context), (std::vector<std::u16string>{u"Apple", u"kiwi", u"mango", u"zebra"}));
}

TEST_F(TypeAssistRules, AMissingFileGivesAnEmptyListAndMissingFoldersOneWarning)
{
    EXPECT_EQ(ACT_LoadAutoCorrect(&m_context, SystemIO::Path::Combine(Folder(), u"none.lst").c_str()), 1);
    EXPECT_EQ(LIST_LSize(m_context.rules), 0);
    EXPECT_EQ(m_context.folder.back(), u'/');

    // An installation whose folder is a file cannot hold its custom folder.
    const HostControl::TemporaryFolder place;
    ASSERT_TRUE(SystemIO::File::WriteAllBytes(place.PathOf(u"file"), "x"));
    HostControl::SetFolderRoots({place.PathOf(u"profile"), place.PathOf(u"file")});
    const HostControl::MessageRecorder messages;
    TYPEASSIST_CONTEXT lost;
    EXPECT_EQ(ACT_LoadAutoCorrect(&lost, place.PathOf(u"gone/rules.lst").c_str()), 1);
    EXPECT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(lost.folder, u"C:\\");
    EXPECT_EQ(lost.fileName, u"rules.lst");
    EXPECT_TRUE(lost.loaded);
    EXPECT_EQ(LIST_LSize(lost.rules), 0);
    ACT_FreeContext(&lost);
    EXPECT_FALSE(lost.loaded);
}

TEST_F(TypeAssistRules, AnItemWithoutTerminatorsIsReadNoFurtherThanItsEnd)
{
    HMEM list = LIST_Ctor();
    const uint32_t leading = 0;
    ASSERT_TRUE(LIST_Push(list, &leading, sizeof leading));
    // 300 units of 'a' and a stray byte, with no terminator for either part.
    std::vector<uint8_t> item;
    for (int i = 0; i < 300; ++i)
        item.insert(item.end(), {uint8_t{'a'}, uint8_t{0}});
    item.push_back(uint8_t{'b'});
    ASSERT_TRUE(LIST_Push(list, item.data(), static_cast<uint32_t>(item.size())));
    ASSERT_TRUE(LIOSaveListToFile(Folder(), kFileName, 0, kRuleFileType, 4099, list));
    LIST_Dtor(list);

    EXPECT_EQ(ACT_LoadAutoCorrect(&m_context, Path().c_str()), 1);
    const std::vector<Pair> rules = RulesOf(m_context);
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_EQ(rules[0].key, std::u16string(256, u'a')) << "a key keeps at most 256 characters";
    EXPECT_EQ(rules[0].replacement, u"");
}

TEST_F(TypeAssistRules, AFileInAFolderOfAnyLengthIsLoadedAndSavedThere)
{
    BvnStringT folder = Folder();
    while (folder.size() < 600)
        folder = SystemIO::Path::Combine(folder, BvnStringT(60, u'r'));
    ASSERT_TRUE(SystemIO::Folder::Create(folder));
    WriteRuleFile(folder, 4099, {{u"teh", u"the"}});

    const BvnStringT path = SystemIO::Path::Combine(folder, kFileName);
    EXPECT_EQ(ACT_LoadAutoCorrect(&m_context, path.c_str()), 1);
    EXPECT_EQ(KeysOf(m_context), std::vector<std::u16string>{u"teh"});
    EXPECT_EQ(m_context.folder.substr(0, folder.size()), folder);

    m_context.modified = true;
    ASSERT_TRUE(SystemIO::File::Delete(path));
    EXPECT_EQ(ACT_SaveAutoCorrect(&m_context), 1);
    EXPECT_TRUE(SystemIO::File::Exists(path));
}

namespace {

/// What a host does with the rules: it reaches them through a text, changes them with its own list functions and
/// has the engine order and save them.
class HostTypeAssistRules : public StyleTest
{
protected:
    /// An item as the host writes one: each part's code units and their extra data, four bytes a character.
    static void PushRule(HMEM list, std::u16string_view key, std::u16string_view replacement)
    {
        std::vector<uint8_t> item;
        for (const std::u16string_view part : {key, replacement}) {
            for (const char16_t unit : std::u16string(part) + u'\0')
                item.insert(item.end(), {static_cast<uint8_t>(unit), static_cast<uint8_t>(unit >> 8), 0, 0});
        }
        ASSERT_TRUE(LIST_Push(list, item.data(), static_cast<uint32_t>(item.size())));
    }

    static std::vector<std::u16string> KeysOfList(HMEM list)
    {
        TYPEASSIST_CONTEXT view;
        view.rules = list;
        std::vector<std::u16string> keys = KeysOf(view);
        view.rules = nullptr;
        return keys;
    }

    /// The keys that a newly started engine state loads.
    static std::vector<std::u16string> KeysLoadedAtStart()
    {
        const OwnEngineState engine(kInch, kInch);
        EXPECT_NE(engine.Info(), nullptr);
        return engine.Text() ? KeysOfList(engine.Text()->GetTypeAssistContext()->rules) : std::vector<std::u16string>();
    }

    const HostControl::TemporaryProfile m_profile;
};

} // namespace

TEST_F(HostTypeAssistRules, ChangedRulesArePutInOrderAndSurviveARestartOnceMarkedModified)
{
    WriteRuleFile(GetUserProfileCustomDir(), 4099, {{u"adn", u"and"}, {u"wierd", u"weird"}},
                  HostControl::TheInstallation().typeAssistFileName);
    auto engine = std::make_unique<OwnEngineState>(kInch, kInch);
    ASSERT_NE(engine->Text(), nullptr);
    TYPEASSIST_CONTEXT* context = engine->Text()->GetTypeAssistContext();
    ASSERT_NE(context, nullptr);
    ASSERT_EQ(KeysOfList(context->rules), (std::vector<std::u16string>{u"adn", u"wierd"}));

    PushRule(context->rules, u"Abuot", u"About");
    EXPECT_EQ(ACT_VerifySortOrder(&context->rules), 1);
    EXPECT_EQ(KeysOfList(context->rules), (std::vector<std::u16string>{u"Abuot", u"adn", u"wierd"}));
    EXPECT_EQ(ACT_VerifySortOrder(&context->rules), 0) << "in order already";
    EXPECT_EQ(ACT_SaveAutoCorrect(context), 0) << "not marked modified";
    context->modified = true;
    EXPECT_EQ(ACT_SaveAutoCorrect(context), 1);
    engine.reset();

    EXPECT_EQ(KeysLoadedAtStart(), (std::vector<std::u16string>{u"Abuot", u"adn", u"wierd"}));
}

TEST_F(HostTypeAssistRules, AListWithKeysThatFoldAlikeIsLeftAsItWas)
{
    HMEM list = LIST_Ctor();
    PushRule(list, u"teh", u"the");
    PushRule(list, u"adn", u"and");
    PushRule(list, u"TEH", u"THE");
    HMEM const before = list;
    EXPECT_EQ(ACT_VerifySortOrder(&list), 0);
    EXPECT_EQ(list, before);
    EXPECT_EQ(KeysOfList(list), (std::vector<std::u16string>{u"teh", u"adn", u"TEH"}));
    LIST_Dtor(list);
}
