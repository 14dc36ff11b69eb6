/*
 * Looks up the program's English texts by key and lets a caller replace one for a time. The
 * constant table is copied once into a StringTable, the single object that GetString reads and
 * ScopedResourceString changes. A replacement is therefore seen by every caller in the process, on
 * any thread, until its ScopedResourceString is destroyed. A key that is not in the table gives an
 * empty text, not an error, so a mistyped key shows up only as missing words.
 */
#include <BvnResources/Resources.h>

#include <control/Resources.h>

#include <map>
#include <mutex>
#include <utility>

using BvnPlatform::BvnStringT;

namespace {

// Pairs of key and text. Keys are compared unit by unit, so one written in capitals would not be
// found. The order is free, since the map sorts the entries, but each key must be unique: filling
// a map keeps the first of two equal keys and drops the second without a word. Texts may repeat,
// as "Font" does, so a text does not lead back to its key. Spaces and marks are part of a text:
// the question about installing starts with a space, and %s is handed out as it stands, for the
// caller to fill in.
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

    // The display names of languages.
    {u"8a0d70fa-f1fd-493b-b637-fe8f81259c9f", u"Afrikaans"},
    {u"76062354-0c08-47b8-a799-21e08d35379b", u"Albanian"},
    {u"a722c63e-d1cc-408e-ae77-79bd5460c3e5", u"Arabic (Algeria)"},
    {u"6fa6ad9a-2e45-4250-9ba8-2721d3d33499", u"Arabic (U.A.E.)"},
    {u"406bcbc2-c7ae-46e3-bfb7-da448f8d58aa", u"Arabic (Egypt)"},
    {u"2da3be23-0f6e-45d6-8946-3b5b546d7955", u"Arabic (Iraq)"},
    {u"d34bb94c-34ff-41c6-9525-6bc65ab43a62", u"Arabic (Jordan)"},
    {u"2fae5e45-0364-4e69-963f-057c08d4ed87", u"Arabic (Kuwait)"},
    {u"bb42ba28-0b2c-4297-89b6-385123b23f6f", u"Arabic (Lebanon)"},
    {u"c6af2f57-8974-4640-9cce-a2b160b099b7", u"Arabic (Libya)"},
    {u"14ec6f7c-7691-4aaf-9131-0307b5438554", u"Arabic (Morocco)"},
    {u"802434e8-6ce9-44a1-9d0b-1e0abb5c0554", u"Arabic (Oman)"},
    {u"f6ee96fa-8816-4a82-9254-fdd15dc75d1d", u"Arabic (Qatar)"},
    {u"430ef286-9559-480c-bc17-b284c6b9c9b5", u"Arabic (Saudi Arabia)"},
    {u"f6b52e2d-9ffd-436f-a553-a212a7ac09fc", u"Arabic (Syria)"},
    {u"c58cfc59-0114-4c72-92dc-4512bb825777", u"Arabic (Tunisia)"},
    {u"b252a58d-6541-432d-a652-369d303ac126", u"Arabic (Saudi Arabia)"},
    {u"f541494d-e653-40dd-a862-9917b8d25ad3", u"Arabic (Yemen)"},
    {u"5c46d6ba-a4f3-4cbf-9c06-80dcf8f4d3b0", u"Azerbaijani (Cyrillic)"},
    {u"91b2dbe0-7357-493f-bf87-b6e55841bbaa", u"Azerbaijani (Latin)"},
    {u"7445ce79-caaa-46c1-bfa6-15c34af80042", u"Basque"},
    {u"aa5b780b-ebd5-4c0b-b681-e7f5cc8408b3", u"Belarusian"},
    {u"96c513a2-aaa3-45be-bbac-c9db77dc48ad", u"Bulgarian"},
    {u"1e5a88f5-11b9-497f-a22a-895f782bb397", u"Catalan"},
    {u"875f5a59-79b9-412a-9d20-8f677d319e90", u"Chinese (Hong Kong)"},
    {u"12d5c2b3-8af3-4571-b696-2f2a4ee42be5", u"Chinese (Macao)"},
    {u"3df97675-5cf8-46ac-a581-04f869755f89", u"Chinese (China)"},
    {u"c421ae73-b72b-4905-860a-76e976af492b", u"Chinese (Singapore)"},
    {u"07f8defe-5897-4221-a774-a376bd2f01cb", u"Chinese (Taiwan)"},
    {u"e6ddad6f-51be-432a-ae04-7606f403ba0e", u"Chinese (Taiwan)"},
    {u"f11ab211-554e-4189-be8a-f0a388ec2a1d", u"Chinese (China)"},
    {u"357b8886-32f0-4e61-8f9e-fab879aaa27b", u"Croatian"},
    {u"685c0ae6-b506-4f69-a24d-ae1f44556929", u"Czech"},
    {u"bb893a7e-08c3-4721-b122-7cc56845ff1a", u"Danish"},
    {u"a8338a59-e626-478d-b944-1c578dafd579", u"Dutch (Belgium)"},
    {u"c117df4b-cd89-4dc2-9b62-2a7aeab15c84", u"Dutch (Netherlands)"},
    {u"a9b50887-090b-4620-aa31-07f1f535b670", u"English (Australia)"},
    {u"07b50dda-10bf-4481-bff3-2208ac6d7027", u"English (Caribbean)"},
    {u"6e956da8-b348-442f-906b-5eed3cfcb706", u"English (Canada)"},
    {u"f5ec137c-8644-4a8d-af04-8af9019c9a96", u"English (India)"},
    {u"11ac34ee-359f-42e4-bef3-937005042063", u"English (Ireland)"},
    {u"64ad5944-db00-45dc-a5da-0adae2bcb4e2", u"English (Jamaica)"},
    {u"e832fb94-ee0c-4111-9a28-a6e152e4db11", u"English (New Zealand)"},
    {u"5159d265-2554-4e5c-a7f4-3b2861473c8f", u"English (Philippines)"},
    {u"89b9836b-4501-4568-9f86-c2cee51d8419", u"English (South Africa)"},
    {u"ce95ae94-7894-452f-bb50-1b66c66c0211", u"English (Trinidad and Tobago)"},
    {u"0b2bdc47-478f-4738-aafa-bb20f3583b35", u"English (United Kingdom)"},
    {u"9ed6cabd-f42d-47f5-9c83-71567e7d23da", u"English (United States)"},
    {u"9707261a-5684-4743-9c12-2b192ef6ebae", u"English (Zimbabwe)"},
    {u"db228e19-b883-4a5f-9c2a-61817ac7c6e8", u"Estonian"},
    {u"ab501218-42fc-434c-a565-a17f736a23d4", u"Faroese"},
    {u"763323d7-01fc-4ab1-8465-02e17d19882c", u"Persian"},
    {u"eaacae0d-887b-4ce8-8b5d-4830341fbab6", u"Finnish"},
    {u"06b69a6f-fda1-4154-a660-b70877d27053", u"French (Belgium)"},
    {u"60a57664-0b08-414a-b06d-4973e08b4f6e", u"French (Canada)"},
    {u"34ecaa57-8c7c-4685-ae24-6aa446bad5db", u"French (France)"},
    {u"41de4710-b0a7-4cb8-b545-634054d8c24f", u"French (Luxembourg)"},
    {u"1a88d2f1-6355-413e-ba68-98e977fbe1e2", u"French (Monaco)"},
    {u"52e16242-251b-4f13-b0a0-dd8d36314c57", u"French (Switzerland)"},
    {u"ece506a8-1e05-424e-88fa-d11fe2cf0a4d", u"Galician"},
    {u"71c227fd-5d80-4ae6-8405-2e1466a757ae", u"German (Austria)"},
    {u"964ac9dd-fbd4-496a-8b65-76d1b9be2228", u"German (Germany)"},
    {u"f14d92ab-9848-468b-9bd9-b963b7758b9c", u"German (Liechtenstein)"},
    {u"0b411e92-25c8-4a94-a4bb-014c844b6832", u"German (Luxembourg)"},
    {u"150197b9-62f7-48ca-ab0f-382258b6c3e9", u"German (Switzerland)"},
    {u"db0e1104-bbec-4f59-8674-2b9825e89a92", u"Greek"},
    {u"4b13a643-5960-4ac0-bc50-e6bdadb3d9f0", u"Hebrew"},
    {u"ad8dacd8-cd2c-44e5-8492-002a62a50140", u"Hungarian"},
    {u"8721708f-aec2-4ef8-bd32-4ff6eefcd1d4", u"Icelandic"},
    {u"dc31bbd9-d459-4e16-8748-12558d124819", u"Indonesian"},
    {u"aeb62b58-81dd-4fd1-9e52-63571ad7abdc", u"Italian (Italy)"},
    {u"89f620a9-7549-4703-b38f-db58b991804c", u"Italian (Switzerland)"},
    {u"d6a308a2-7fd8-4224-a3f4-674e220db7c0", u"Japanese"},
    {u"4b857161-944f-458b-b0f7-3a7d4adf5f29", u"Kazakh"},
    {u"ed793e6f-c8aa-4973-8866-ac1e41a8331d", u"Korean"},
    {u"3fbc993e-02d5-4a47-ba8b-dabf2af00ac6", u"Kyrgyz"},
    {u"f469774d-640f-4be0-ac78-f85b11bb98b6", u"Latvian"},
    {u"4ea29acf-81f2-41c3-8923-b836de637e72", u"Lithuanian"},
    {u"5971aa63-ef2c-4e88-9342-b4fb465721d4", u"Macedonian"},
    {u"0e56fe1c-719f-4124-91f1-a62df3df05dd", u"Malay (Brunei)"},
    {u"598f4bc1-2fc4-4db6-8753-3b7ed14357e3", u"Malay (Malaysia)"},
    {u"c5880a8b-6b67-4dae-88e6-ff3525509cc8", u"Mongolian"},
    {u"e7e124c3-1b88-4941-813d-14f58f4cc8b9", u"Norwegian (Bokmål)"},
    {u"6e6f7378-3b08-478c-a105-673fb84bc917", u"Norwegian (Nynorsk)"},
    {u"cc25c28c-35b2-49e4-876e-28ede7c108f9", u"Polish"},
    {u"19e8a110-0269-408f-8ac0-c10e0d586b90", u"Portuguese (Brazil)"},
    {u"720275f6-471e-4a64-bc63-7511dbadc8ec", u"Portuguese (Portugal)"},
    {u"acd5523b-4872-4ffc-9234-b3e7227fb4ab", u"Romanian"},
    {u"9e700762-aba0-4ae4-9b4d-34b4d8c07894", u"Russian"},
    {u"7ec9e978-994f-40fd-b80e-90d30351aa96", u"Serbian (Cyrillic)"},
    {u"40b1da61-f8e3-44a8-89f9-b0fc5be57e3e", u"Serbian (Latin)"},
    {u"33f5fa8f-cda3-4603-b5a5-5219e07ee00c", u"Slovak"},
    {u"8308c528-259b-4371-9a22-883ffe928bee", u"Slovenian"},
    {u"fa4ae896-02db-4612-af1b-6d602539b310", u"Spanish (Argentina)"},
    {u"c7f5934d-a636-4eff-8921-ea8b1ae8f6a4", u"Spanish (Bolivia)"},
    {u"41bc00cb-57ed-48d4-9339-722b7a3dc3ff", u"Spanish (Chile)"},
    {u"9b85e815-b6fd-4293-bec2-dd79c41c4225", u"Spanish (Colombia)"},
    {u"cbe6a8d4-c85a-457c-a1b0-79d453f5bdb6", u"Spanish (Costa Rica)"},
    {u"7ef0d5aa-e57c-4012-9790-e9e7e1347c7a", u"Spanish (Dominican Republic)"},
    {u"eb1c4aa3-a2c0-4a23-b691-9d4de93f6b23", u"Spanish (Ecuador)"},
    {u"02c94f6f-29c4-42e2-b27a-511f1cc48625", u"Spanish (El Salvador)"},
    {u"23fc5ee9-8cb0-4862-a67e-4364901bee55", u"Spanish (Guatemala)"},
    {u"316f30e7-4d3b-4fea-9dea-3763f144e5c1", u"Spanish (Honduras)"},
    {u"b81521ef-f98d-41f1-b499-43838f28a236", u"Spanish (Mexico)"},
    {u"bab6137d-9f4c-41c7-95e1-f64415c71415", u"Spanish (Nicaragua)"},
    {u"3f571be7-279d-4d53-aeb6-f558177f974b", u"Spanish (Panama)"},
    {u"82766c89-a465-4627-89be-2faebde29e0f", u"Spanish (Paraguay)"},
    {u"8620a120-2cba-498c-979d-6515e45d14f6", u"Spanish (Peru)"},
    {u"824abe11-123a-4e56-ba0f-599d3333b7d1", u"Spanish (Puerto Rico)"},
    {u"c7488ea1-2aa0-4569-ad70-de17ce2f6d00", u"Spanish (Spain)"},
    {u"55a64e0f-fd6f-414b-b374-8abe90ea9fac", u"Spanish (Uruguay)"},
    {u"2575d508-be4d-448a-affa-a18663001293", u"Spanish (Venezuela)"},
    {u"04ee1ee5-859a-41bb-8131-d123bdff48a3", u"Swahili"},
    {u"39f9d31a-c5a8-4bb6-be79-a14639845c3c", u"Swedish (Finland)"},
    {u"c895073e-4bf5-4e86-948c-c4115196e617", u"Swedish (Sweden)"},
    {u"53ebd7d7-f039-4ac4-a3ec-8ef0d4dfaf44", u"Tatar"},
    {u"f57a0af7-60c5-4148-bc02-92ba2fc659e9", u"Thai"},
    {u"c37c4cf2-5234-4349-8c34-b3d8d3f21182", u"Turkish"},
    {u"1d1818a9-0c06-47e4-8c0f-75ccaf7d8f48", u"Ukrainian"},
    {u"a9adcfbf-9b85-4d4c-928f-1ebb36508e03", u"Urdu"},
    {u"546b0a63-0a41-47fd-bcd6-079c63f73e50", u"Uzbek (Cyrillic)"},
    {u"372febbe-d5b0-4828-9a5d-b288a1736a8d", u"Uzbek (Latin)"},
    {u"4d244d49-8d47-40cf-9bf5-a74944f456ac", u"Vietnamese"},
};

// Owns a changeable copy of the table, so kEnglish itself stays constant. Both methods lock for
// their whole length and hand out copies, never references, so no caller can hold on to a string
// that another thread is replacing.
class StringTable
{
public:
    // The only way the code here reaches the table. Lookups and replacements have to meet in the
    // same object, or a replaced text would never be seen by GetString.
    static StringTable& Instance()
    {
        // Built on the first call, and the language makes other threads wait until it is finished.
        // A static object elsewhere may thus ask for a text while it is being constructed:
        // kEnglish is a compile-time constant and is ready before any such code runs.
        static StringTable table;
        return table;
    }

    // Returns the text by value, because a reference could be overwritten by Exchange as soon as
    // the lock is released. An unknown key and a key whose text is empty look the same to the
    // caller.
    BvnStringT Get(std::u16string_view key) const
    {
        const std::lock_guard lock(m_mutex);
        // The map's std::less<> lets find compare a view directly, without first building a
        // BvnStringT. Using the subscript here instead would add an entry for each unknown key,
        // and a const method could not call it.
        const auto entry = m_texts.find(key);
        return entry != m_texts.end() ? entry->second : BvnStringT();
    }

    // Puts in the new text and returns the old one, which the caller needs to undo the change. An
    // unknown key is added and its old text is empty. Putting that empty text back leaves the
    // entry in the map, but Get then answers just as it did before the key was added. The key is a
    // BvnStringT, not a view, because the map's subscript needs its own key type.
    BvnStringT Exchange(const BvnStringT& key, std::u16string_view text)
    {
        const std::lock_guard lock(m_mutex);
        // Reading the old text and writing the new one happen under one lock, so no change by
        // another thread can fall between them and be lost. The old text is moved out before the
        // new one is assigned, so the view must not point into the stored string; since Get
        // returns copies, callers have no such view.
        return std::exchange(m_texts[key], text);
    }

private:
    // Mutable so that Get can lock it although it is const.
    mutable std::mutex m_mutex;
    // Each pair of views is turned into a pair of strings owned by the map. This is what allows a
    // text to be replaced by one of any length, whose source may disappear afterwards.
    std::map<BvnStringT, BvnStringT, std::less<>> m_texts{std::begin(kEnglish), std::end(kEnglish)};
};

} // namespace

// The caller owns the returned copy. A replacement made later does not reach it, so a text that
// should follow replacements has to be fetched again.
BvnStringT Framework::Resources::GetString(std::u16string_view key)
{
    return StringTable::Instance().Get(key);
}

namespace HostControl {

// Replaces a text for the life of this object and keeps the old one. With the key of "Typing" and
// the text "Writing", GetString answers "Writing" while m_saved holds "Typing". The key is copied
// because the destructor needs it again, when the caller's view may be gone. The exchange reads
// m_key, so m_key has to be declared before m_saved in the class: members are initialised in the
// order of declaration, whatever the order written here.
ScopedResourceString::ScopedResourceString(std::u16string_view key, std::u16string_view text)
    : m_key(key), m_saved(StringTable::Instance().Exchange(m_key, text))
{}

// Objects for the same key have to end in the reverse order of their creation, as nested scopes
// do. The inner one then restores the outer one's text and the outer one the original. In any
// other order, an already ended replacement would come back and stay.
ScopedResourceString::~ScopedResourceString()
{
    // The returned text, the replacement now ending, is no longer needed and is dropped.
    StringTable::Instance().Exchange(m_key, m_saved);
}

} // namespace HostControl
