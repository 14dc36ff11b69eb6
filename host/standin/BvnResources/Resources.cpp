#include <BvnResources/Resources.h>

#include <control/Resources.h>

#include <map>
#include <mutex>
#include <utility>

using BvnPlatform::BvnStringT;

namespace {

constexpr std::pair<std::u16string_view, std::u16string_view> kEnglish[] = {
    // The style categories.
    {u"2df9867f-9161-4e77-adc0-b011dff2cbcd", u"Font"},
    {u"bda3ecd8-1a51-4ac6-85e5-a3c1dc084e80", u"Character"},
    {u"7e23fd2c-968c-4638-be29-902d05d080de", u"Paragraph"},
    {u"44e8b1c2-3b6e-417a-8bec-73abdc2229cf", u"Frame"},

    // Messages.
    {u"548d4aa7-9732-4d6b-baea-8943e4fe62de", u"A paragraph cannot hold more than 32000 characters."},
    {u"f94a1153-14e2-45cc-9b62-eaf916de6897", u"A text cannot hold more than 32000 paragraphs."},
    {u"66bc7c4b-8735-4725-b25e-83ce0a58f98d", u"The import filter could not be set up."},
    {u"062c7ff1-b745-458a-91a3-4d9843c5c0e5", u"The folder of the type-assist rules was not found."},
    {u"c0c11aec-3a9d-4bfb-bb4e-8c57b7b8d824", u"The writing tools for %s are not installed."},
    {u"7db6c210-f507-4c92-b6f9-de59d47e3673", u" Do you want to install them now?"},
    {u"a013b01e-3523-465c-8290-d263f692abd3", u"The writing tools could not be installed."},
    {u"5d4a7ac9-72c0-45cf-b936-0af2cb5d4dcd", u"Hyphenation is not available for this language."},

    // The spelling menu.
    {u"180faed6-e945-478c-b839-3df54a051da0", u"(No suggestions)"},
    {u"1dc3da6c-63be-4f16-8129-313a50ee6b17", u"Add to Dictionary"},

    // The writing tools' default language.
    {u"c63a2e21-59a9-4711-8b39-978d6ecc1ab3", u"US"},

    // What type assist looks for: the ends of sentences, and day names that lack their capital.
    {u"7c55c288-8ceb-4879-9e5e-f9dafc333f19", u".!?"},
    {u"96899877-94b7-4e20-95e8-cc9afaeba9ff", u"monday"},
    {u"24c6bbbb-b0cf-468d-a7ba-62847015bbaf", u"tuesday"},
    {u"beff12b8-a7f1-4f97-b7e3-74831e5030c0", u"wednesday"},
    {u"9fe8fffb-edbe-422b-9499-1754e428d75d", u"thursday"},
    {u"d45f53cf-6255-436e-a91b-54053400168b", u"friday"},
    {u"84d0358f-b390-4f54-9864-4cb2492de39a", u"saturday"},
    {u"533be255-0c76-413b-b803-84e7f1724cce", u"sunday"},

    // The names of edits that can be undone.
    {u"90506d54-552b-4be1-9e51-eab826b5ec14", u"Typing"},
    {u"80e48603-307c-4e7b-a5bd-cf8b7e296142", u"New Paragraph"},
    {u"1bcf787b-77bb-493f-a8eb-ed6f47b63023", u"Delete"},
    {u"ce319305-fd1a-4eb2-baa1-d9465069c08d", u"Delete Paragraphs"},
    {u"562f6a6c-189f-41bb-8e12-e94d7a184f00", u"Paste"},
    {u"b9cfd6f8-20ae-4b7e-9c5b-4751220a679c", u"Cut"},
    {u"c870a1f2-2b90-4728-a933-1472b206a7eb", u"Select"},
    {u"87087551-5f85-4a2f-affa-38110101b009", u"Move Caret"},
    {u"46da076f-138d-4e7e-91e9-0b88d7d65d0c", u"Insert Text"},
    {u"12fbf521-e5ed-434f-8e77-6d7cbb2dbf8e", u"Apply Style"},
    {u"922e5788-5223-4b45-a120-332ebb0c5817", u"Format Text"},
    {u"2ad61b66-c1a6-45e2-9427-b74d34a5a960", u"Alignment"},
    {u"2532c034-f7b1-4006-8b28-5695cd0535af", u"Spacing"},
    {u"bce2caa9-87f5-4e7b-93f2-a1aa0c9a783a", u"Tabs"},
    {u"45a626f0-e77c-4b75-9c29-08669dbf4c22", u"Bullets and Numbering"},
    {u"371c5daf-8465-4ba7-a9bb-aa76ebd9147f", u"Indents"},
    {u"b6c30827-efe6-40d1-9d73-dbdf49be7108", u"Hyphenation"},
    {u"418fefdc-bc92-41be-83d2-73b2a02ee191", u"Fill and Outline"},
    {u"439b3ea5-d2e1-442f-acb1-c2571af45ff3", u"Font"},
    {u"4bbe747e-fe68-44cd-bbe5-89ed1060d8ec", u"Font Style"},
    {u"b1c4d0f4-a07a-4365-8dca-2a1f7d177d78", u"Font Size"},
    {u"802f5341-4248-4cb9-b431-2c97b0daf4cd", u"Character Angle"},
    {u"b3689158-2064-4531-ace1-cf3cff98357d", u"Character Shift"},
    {u"f44a6a86-dc15-4b88-b33f-ba5314757ecc", u"Kerning"},
    {u"9de2376b-be29-4236-adb3-3e99746a88ec", u"Underline Settings"},
    {u"5675ea36-6415-4169-8b6e-38b7fc07bea2", u"Drop Cap"},
    {u"a52cf0cf-35b2-4e99-927b-3b9a1e8a587e", u"Change Case"},
    {u"0dfbcec7-6cd3-4438-b57b-af9a8e96869b", u"Replace"},
    {u"73b6c0ed-515d-4235-99df-d4a361229bc2", u"Format Frame"},
    {u"b4c8ccbd-2cb0-481b-b0a0-5ac89829ca00", u"Drag and Drop"},
    {u"894e7bff-6ec0-4320-aab5-ef1f6a25fb93", u"Bookmark"},
    {u"dc0f461f-ca8c-441d-b85d-9a064b7ccdd2", u"Hyperlink"},
    {u"ae2ac883-1a67-4e78-8950-2dacdbc6f936", u"Edit Frame"},
    {u"1f70b595-9297-42d6-9dea-ba18db266ee0", u"Text Direction"},
    {u"78c649b5-fe3d-4386-838e-cfb505b6df72", u"Automatic Correction"},
    {u"d11b2333-20f7-4e36-8df3-83bff417dc25", u"Edit Text"},
    {u"9bdcfaeb-b7f8-4193-a26e-3f1ebc4d7427", u"Edit Object"},
    {u"80fa546f-13b4-431f-88fe-9204cf74459d", u"Language"},
};

class StringTable
{
public:
    static StringTable& Instance()
    {
        static StringTable table;
        return table;
    }

    BvnStringT Get(std::u16string_view key) const
    {
        const std::lock_guard lock(m_mutex);
        const auto entry = m_texts.find(key);
        return entry != m_texts.end() ? entry->second : BvnStringT();
    }

    BvnStringT Exchange(const BvnStringT& key, std::u16string_view text)
    {
        const std::lock_guard lock(m_mutex);
        return std::exchange(m_texts[key], text);
    }

private:
    mutable std::mutex m_mutex;
    std::map<BvnStringT, BvnStringT, std::less<>> m_texts{std::begin(kEnglish), std::end(kEnglish)};
};

} // namespace

BvnStringT Framework::Resources::GetString(std::u16string_view key)
{
    return StringTable::Instance().Get(key);
}

namespace HostControl {

ScopedResourceString::ScopedResourceString(std::u16string_view key, std::u16string_view text)
    : m_key(key), m_saved(StringTable::Instance().Exchange(m_key, text))
{}

ScopedResourceString::~ScopedResourceString()
{
    StringTable::Instance().Exchange(m_key, m_saved);
}

} // namespace HostControl
