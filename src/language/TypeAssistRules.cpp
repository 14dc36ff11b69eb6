// The type-assist rules of a host state: read from the rule file, kept sorted, and written back when they changed.

#include "language/TypeAssistRules.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include <BvnComponent/MessageMgr.h>
#include <BvnConfig/Folders.h>
#include <BvnResources/Resources.h>
#include <BvnUtils/SystemIO.h>
#include <BvnUtl/List.h>

#include "language/Lifetime.h"

using BvnPlatform::BvnStringT;

namespace {

/// "typa", the type of the rule file.
constexpr uint32_t kRuleFileType = 0x61707974;
/// The current form holds UTF-16 pairs; older ones hold the legacy 16-bit form.
constexpr int32_t kCurrentFormat = 4099;
constexpr int32_t kSortedLegacyFormat = 4098;
constexpr int32_t kUnsortedLegacyFormat = 4097;
/// The file's first item says nothing and is skipped.
constexpr uint32_t kLeadingItemSize = 4;
/// The longest key and replacement, in characters.
constexpr size_t kLongestRulePart = 256;
/// Only the first characters of a key are folded.
constexpr size_t kFoldedLength = 255;
/// The code page of the older forms.
constexpr uint32_t kLegacyCodePage = 1252;
/// Said when neither the rule file's folder nor the custom folder is there.
constexpr char16_t kMissingFolderKey[] = u"062c7ff1-b745-458a-91a3-4d9843c5c0e5";
constexpr char16_t kFallbackFolder[] = u"C:\\";

/// A rule as its parts.
struct Rule
{
    GlbString key;
    GlbString replacement;
};

void AppendWord(std::vector<uint8_t>& bytes, uint32_t word, size_t width)
{
    for (size_t i = 0; i < width; ++i)
        bytes.push_back(static_cast<uint8_t>(word >> (8 * i)));
}

uint32_t ReadWord(std::span<const uint8_t> bytes, size_t at, size_t width)
{
    uint32_t word = 0;
    for (size_t i = 0; i < width; ++i)
        word |= uint32_t{bytes[at + i]} << (8 * i);
    return word;
}

/// A zero code ends a text; in a host character only when it is no glyph index.
bool EndsText(uint32_t unit, size_t width)
{
    return width == sizeof(char16_t) ? unit == 0 : CGlbChar::FromRaw(unit).IsNull();
}

/// The units of an item of `width`-byte units from `from` up to the next terminator or the item's end; `from` is left
/// at the terminator.
std::vector<uint32_t> TextOfItem(std::span<const uint8_t> item, size_t width, size_t& from)
{
    std::vector<uint32_t> text;
    for (const size_t units = item.size() / width; from < units; ++from) {
        const uint32_t unit = ReadWord(item, from * width, width);
        if (EndsText(unit, width))
            break;
        text.push_back(unit);
    }
    return text;
}

/// The two 0-terminated texts of an item of `width`-byte units, each read no further than the item.
std::pair<std::vector<uint32_t>, std::vector<uint32_t>> SplitItem(std::span<const uint8_t> item, size_t width)
{
    size_t at = 0;
    std::vector<uint32_t> key = TextOfItem(item, width, at);
    ++at;
    return {std::move(key), TextOfItem(item, width, at)};
}

Rule RuleOfItem(std::span<const uint8_t> item)
{
    const auto [key, replacement] = SplitItem(item, sizeof(uint32_t));
    Rule rule;
    for (const uint32_t raw : key)
        rule.key.push_back(CGlbChar::FromRaw(raw));
    for (const uint32_t raw : replacement)
        rule.replacement.push_back(CGlbChar::FromRaw(raw));
    return rule;
}

std::u16string UnitsOf(const std::vector<uint32_t>& units)
{
    std::u16string text;
    for (const uint32_t unit : units)
        text.push_back(static_cast<char16_t>(unit));
    return text;
}

std::vector<uint8_t> ItemOf(GlbStringView key, GlbStringView replacement)
{
    std::vector<uint8_t> item;
    for (const GlbStringView part : {key, replacement}) {
        for (const CGlbChar ch : part.first(std::min(part.size(), kLongestRulePart)))
            AppendWord(item, ch.ToRaw(), sizeof(uint32_t));
        AppendWord(item, 0, sizeof(uint32_t));
    }
    return item;
}

GlbString Folded(GlbStringView key)
{
    GlbString folded(key.begin(), key.end());
    for (size_t i = 0; i < folded.size() && i < kFoldedLength; ++i)
        if (folded[i].IsAscii() && !folded[i].HasLeadChar())
            folded[i] = folded[i].CharLowerW();
    return folded;
}

/// The rules in the order of their folded keys, or nothing when two keys fold alike. A user's file may hold many
/// rules in any order, so they are sorted here rather than each searched for its place in the list.
std::optional<std::vector<Rule>> InFoldedOrder(const std::vector<Rule>& rules)
{
    std::vector<std::pair<GlbString, const Rule*>> keyed;
    keyed.reserve(rules.size());
    for (const Rule& rule : rules)
        keyed.emplace_back(Folded(GlbStringView(rule.key).first(std::min(rule.key.size(), kLongestRulePart))), &rule);
    const auto before = [](const auto& a, const auto& b) { return CGlbChar::strcmp(a.first, b.first) < 0; };
    std::stable_sort(keyed.begin(), keyed.end(), before);
    const auto twins = std::adjacent_find(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        return CGlbChar::strcmp(a.first, b.first) == 0;
    });
    if (twins != keyed.end())
        return std::nullopt;
    std::vector<Rule> sorted;
    sorted.reserve(keyed.size());
    for (const auto& entry : keyed)
        sorted.push_back(*entry.second);
    return sorted;
}

/// A new list of the rules in the order of their folded keys; null when two keys fold alike.
HMEM SortedListOf(const std::vector<Rule>& unsorted)
{
    const std::optional<std::vector<Rule>> rules = InFoldedOrder(unsorted);
    if (!rules)
        return nullptr;
    HMEM list = LIST_Ctor();
    for (const Rule& rule : *rules) {
        // Already in order, so each item goes at the end.
        const std::vector<uint8_t> item = ItemOf(rule.key, rule.replacement);
        if (!list || !LIST_Push(list, item.data(), static_cast<uint32_t>(item.size()))) {
            LIST_Dtor(list);
            return nullptr;
        }
    }
    return list;
}

/// The items of a list of current-form or legacy pairs, as rules.
std::vector<Rule> RulesOfFile(HMEM list, int32_t format)
{
    std::vector<Rule> rules;
    const int32_t count = LIST_LSize(list);
    for (int32_t i = 0; i < count; ++i) {
        const auto [key, replacement] = SplitItem(LIST_LGetIth(list, i), sizeof(char16_t));
        const std::u16string keyUnits = UnitsOf(key);
        const std::u16string replacementUnits = UnitsOf(replacement);
        if (format >= kCurrentFormat) {
            rules.push_back({CGlbChar::WStrToGlbStr(keyUnits, kLongestRulePart),
                             CGlbChar::WStrToGlbStr(replacementUnits, kLongestRulePart)});
            continue;
        }
        // Each legacy part leaves room for its terminator.
        Rule rule{CGlbChar::LegacyWCHARToGlbChar_Buff(keyUnits, kLegacyCodePage),
                  CGlbChar::LegacyWCHARToGlbChar_Buff(replacementUnits, kLegacyCodePage)};
        rule.key.resize(std::min(rule.key.size(), kLongestRulePart - 1));
        rule.replacement.resize(std::min(rule.replacement.size(), kLongestRulePart - 1));
        rules.push_back(std::move(rule));
    }
    return rules;
}

/// A legacy list kept as it was read, its 16-bit units widened to host characters.
HMEM WidenedListOf(HMEM list)
{
    HMEM widened = LIST_Ctor();
    const int32_t count = LIST_LSize(list);
    for (int32_t i = 0; widened && i < count; ++i) {
        const auto [key, replacement] = SplitItem(LIST_LGetIth(list, i), sizeof(char16_t));
        GlbString keyChars;
        GlbString replacementChars;
        for (const uint32_t unit : key)
            keyChars.push_back(CGlbChar(static_cast<char16_t>(unit), {}));
        for (const uint32_t unit : replacement)
            replacementChars.push_back(CGlbChar(static_cast<char16_t>(unit), {}));
        const std::vector<uint8_t> item = ItemOf(keyChars, replacementChars);
        if (!LIST_Push(widened, item.data(), static_cast<uint32_t>(item.size()))) {
            LIST_Dtor(widened);
            return nullptr;
        }
    }
    return widened;
}

std::vector<Rule> RulesOfList(HMEM list)
{
    std::vector<Rule> rules;
    const int32_t count = LIST_LSize(list);
    for (int32_t i = 0; i < count; ++i)
        rules.push_back(RuleOfItem(LIST_LGetIth(list, i)));
    return rules;
}

/// The rules of the file, or null when there are none to keep.
HMEM LoadRules(TYPEASSIST_CONTEXT& context, const BvnStringT& path)
{
    if (!SystemIO::File::Exists(path))
        return nullptr;
    int32_t format = 0;
    HMEM read = LIOReadListFromFile(context.folder, context.fileName, 0, &format);
    if (!read)
        return nullptr;
    uint8_t leading[kLeadingItemSize];
    if (!LIST_PopOldest(read, leading, kLeadingItemSize)) {
        LIST_Dtor(read);
        return nullptr;
    }
    if (format >= kCurrentFormat) {
        HMEM converted = SortedListOf(RulesOfFile(read, format));
        LIST_Dtor(read);
        return converted;
    }
    if (ACT_ConvertLegacyRules(&read))
        return read;
    HMEM kept = format == kSortedLegacyFormat || format == kUnsortedLegacyFormat ? WidenedListOf(read) : nullptr;
    LIST_Dtor(read);
    if (kept && format == kUnsortedLegacyFormat && ACT_VerifySortOrder(&kept))
        context.modified = true;
    return kept;
}

} // namespace

void ACT_LowerKey(const CGlbChar* key, CGlbChar* folded)
{
    const GlbString result = Folded(CGlbChar::View(key));
    std::copy(result.begin(), result.end(), folded);
    folded[result.size()] = CGlbChar();
}

int32_t ACT_InsertRule(HMEM list, const CGlbChar* key, const CGlbChar* replacement)
{
    if (!list || !key || !replacement || LIST_LSize(list) < 0)
        return 0;
    const GlbStringView keyText = CGlbChar::View(key);
    const GlbStringView replacementText = CGlbChar::View(replacement);
    const std::vector<uint8_t> item = ItemOf(keyText, replacementText);
    const GlbString folded = Folded(keyText.first(std::min(keyText.size(), kLongestRulePart)));
    const auto size = static_cast<uint32_t>(item.size());

    const int32_t count = LIST_LSize(list);
    const auto compareWith = [&](int32_t index) {
        return CGlbChar::strcmp(Folded(RuleOfItem(LIST_LGetIth(list, index)).key), folded);
    };
    if (count == 0 || compareWith(count - 1) < 0)
        return LIST_Push(list, item.data(), size) ? 1 : 0;
    for (int32_t i = 0; i < count; ++i) {
        const int order = compareWith(i);
        if (order == 0)
            return 0;
        if (order > 0)
            return LIST_Insert(list, i, item.data(), size) ? 1 : 0;
    }
    return LIST_Push(list, item.data(), size) ? 1 : 0;
}

int32_t ACT_VerifySortOrder(HMEM* list)
{
    if (!list || !*list)
        return 0;
    const std::vector<Rule> rules = RulesOfList(*list);
    bool inOrder = true;
    for (size_t i = 1; i < rules.size() && inOrder; ++i)
        if (!rules[i - 1].key.empty() && !rules[i].key.empty())
            inOrder = CGlbChar::strcmp(Folded(rules[i - 1].key), Folded(rules[i].key)) < 0;
    if (inOrder)
        return 0;
    HMEM sorted = SortedListOf(rules);
    if (!sorted)
        return 0;
    LIST_Dtor(*list);
    *list = sorted;
    return 1;
}

int32_t ACT_ConvertLegacyRules(HMEM* list)
{
    if (!list || !*list)
        return 0;
    HMEM converted = SortedListOf(RulesOfFile(*list, kSortedLegacyFormat));
    if (!converted)
        return 0;
    LIST_Dtor(*list);
    *list = converted;
    return 1;
}

int32_t ACT_LoadAutoCorrect(TYPEASSIST_CONTEXT* context, const char16_t* path)
{
    if (!context)
        return 1;
    context->modified = false;
    const BvnStringT fullPath = path ? BvnStringT(path) : BvnStringT();
    BvnStringT folder = SystemIO::Path::GetFolderName(fullPath);
    const BvnStringT name = SystemIO::Path::GetFileName(fullPath);
    if (folder.empty() || !SystemIO::Folder::Exists(folder))
        folder = INIGetCustomDir();

    HMEM rules = nullptr;
    context->fileName = name;
    if (!SystemIO::Folder::Exists(folder)) {
        BvnComponent::MessageMgr::ShowWarning(Framework::Resources::GetString(kMissingFolderKey));
        context->folder = kFallbackFolder;
    } else {
        SystemIO::Path::AddBackslash(folder);
        context->folder = folder;
        rules = LoadRules(*context, fullPath);
    }
    LIST_Dtor(context->rules);
    context->rules = rules ? rules : LIST_Ctor();
    context->loaded = true;
    return 1;
}

int32_t ACT_SaveAutoCorrect(TYPEASSIST_CONTEXT* context)
{
    if (!context || !context->modified || !context->rules || LIST_LSize(context->rules) < 0)
        return 0;
    HMEM file = LIST_Ctor();
    if (!file)
        return 0;
    bool written = true;
    for (const Rule& rule : RulesOfList(context->rules)) {
        std::vector<uint8_t> item;
        for (const GlbString* part : {&rule.key, &rule.replacement}) {
            for (const char16_t unit : CGlbChar::GlbStrToWStr(*part, kLongestRulePart))
                AppendWord(item, unit, sizeof(char16_t));
            AppendWord(item, 0, sizeof(char16_t));
        }
        written = written && LIST_Push(file, item.data(), static_cast<uint32_t>(item.size()));
    }
    const uint8_t leading[kLeadingItemSize] = {};
    written = written && LIST_InsertTop(file, leading, kLeadingItemSize) &&
              LIOSaveListToFile(context->folder, context->fileName, 0, kRuleFileType, kCurrentFormat, file);
    LIST_Dtor(file);
    return written ? 1 : 0;
}

int32_t ACT_FreeContext(TYPEASSIST_CONTEXT* context)
{
    if (!context)
        return 1;
    LIST_Dtor(context->rules);
    context->rules = nullptr;
    context->loaded = false;
    return 1;
}

std::shared_ptr<TYPEASSIST_CONTEXT> CreateTypeAssistContext(std::u16string_view ruleFile)
{
    std::shared_ptr<TYPEASSIST_CONTEXT> context(new TYPEASSIST_CONTEXT, [](TYPEASSIST_CONTEXT* made) {
        ACT_FreeContext(made);
        delete made;
    });
    const BvnStringT path(ruleFile);
    ACT_LoadAutoCorrect(context.get(), path.c_str());
    return context;
}
