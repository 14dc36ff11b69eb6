/*
 * Reads rich text in one pass and plays it to a port as a text stream. Play drives ReadAll, which
 * takes the bytes one by one and keeps a stack of groups: an opening brace copies the current
 * settings and a closing brace drops them, which brings the outer ones back. Control words change
 * the top group or fill the font and colour tables, while text runs through Byte and Unit into
 * m_paragraph. EndParagraph sends what has gathered there. Each answer from the port lands in
 * m_answer, and the first one that is not Ok ends the reading.
 */
#include <QmkGfx/Rtf.h>

#include <BvnCharacter/GlbLang.h>
#include <BvnUtl/Progress.h>
#include <QmkFnt/FontManager.h>
#include <QmkGfx/TextStream.h>
#include <QmkTxt/TextStreamRecords.h>
#include <Windows/CodePages.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A reader of rich text: groups, the font and colour tables, code pages, hex and Unicode escapes, paragraphs, tabs,
// alignment, indents, size, bold, italic, underline, strike-out, super- and subscript, colour and hyperlinks. Other
// destinations are skipped whole. Lengths come in twips and sizes in half points, and leave in 254000ths of an inch.

namespace {

// Scaled multiplies by this and divides by the source's units per inch, so 1440 twips and 144 half
// points both come out as 254000.
constexpr double kUnitsPerInch = 254000;
constexpr double kTwipsPerInch = 1440;
constexpr double kHalfPointsPerInch = 144;
/// Deeper nesting than this is taken for damage.
constexpr size_t kDeepestGroup = 100;
// A longer run of letters is cut here, and what remains of it is read as text.
constexpr size_t kLongestWord = 32;
// Ten digits fit easily in the int64_t they are gathered in; Word clamps the result to 32 bits
// afterwards.
constexpr size_t kLongestNumber = 10;
// Twelve points, for text that names no size.
constexpr int32_t kDefaultHalfPoints = 24;
constexpr uint32_t kDefaultCodePage = 1252;
// Characters go to the port in runs of at most this many.
constexpr size_t kBatch = 50;
constexpr int kPercent = TXT_Spacing::kWhole / 100;

int32_t Scaled(int64_t value, double perInch)
{
    // 720 twips give 127000 and 24 half points give 42333. The clamp comes before the cast because
    // converting a double that is out of range to an integer is undefined.
    const double units = std::round(static_cast<double>(value) * kUnitsPerInch / perInch);
    return static_cast<int32_t>(std::clamp(units, double{INT32_MIN}, double{INT32_MAX}));
}

/// How characters look.
struct CharLook
{
    // A negative number means that no font was chosen, and the document's default font is used.
    int32_t font = -1;
    int32_t halfPoints = kDefaultHalfPoints;
    bool bold = false;
    bool italic = false;
    UNDERLINE underline = UNDERLINE::None;
    STRIKEOUT strikeOut = STRIKEOUT::None;
    SCRIPT script = SCRIPT::None;
    /// Into the colour table; 0 is the automatic colour.
    int32_t colour = 0;
    /// A Windows language identifier; 0 for none given.
    LANGID language = 0;
    std::u16string link;

    // EndParagraph sorts characters into styles by this comparison, so a new field takes part in
    // it without further work.
    friend bool operator==(const CharLook&, const CharLook&) = default;
};

/// How a paragraph is set, in twips.
struct ParaLook
{
    // Paragraph words write here through the group, so a change made inside braces ends with them.
    TXT_Justify justify = TXT_Justify::None;
    int32_t left = 0;
    int32_t right = 0;
    int32_t first = 0;
    bool rightToLeft = false;
    std::vector<TXT_Tab> tabs;
    /// The kind of the tab stop that the next position sets.
    TXT_TabAlign nextTab = TXT_TabAlign::Left;
    bool nextLeader = false;
};

// Decides what Byte and Unit do with the content of a group. Inner groups inherit it, which is how
// everything nested in a skipped destination is skipped too.
enum class Destination
{
    Text,
    Skipped,
    FontTable,
    ColourTable,
    FieldInstruction,
};

// The state that braces save and restore. Since a group starts as a copy of the one around it, the
// field pointer is shared: the group of the instruction and the group of the result see the same
// string, although neither is inside the other.
struct Group
{
    Destination destination = Destination::Text;
    CharLook chars;
    ParaLook para;
    /// Characters that stand in for each Unicode escape.
    int32_t ucSkip = 1;
    /// The instruction of the field this group is in.
    std::shared_ptr<std::u16string> field;
    /// The group began with "\*": an unknown destination that follows is skipped.
    bool ignorable = false;
};

struct FontEntry
{
    std::u16string name;
    int32_t charSet = ANSI_CHARSET;
    int32_t typeNum = 0;
};

/// The target of a hyperlink field, or nothing for another field.
std::u16string LinkOf(std::u16string_view instruction)
{
    // The search is case-sensitive, and an instruction without this word gives an empty link.
    constexpr std::u16string_view kHyperlink = u"HYPERLINK";
    const size_t at = instruction.find(kHyperlink);
    if (at == std::u16string_view::npos)
        return {};
    // With HYPERLINK \l "mark" the search for the quote passes over the switch and gives mark.
    // Without any quote, the rest after the spaces is taken whole.
    std::u16string_view rest = instruction.substr(at + kHyperlink.size());
    const size_t open = rest.find(u'"');
    if (open == std::u16string_view::npos) {
        const size_t start = rest.find_first_not_of(u' ');
        return start == std::u16string_view::npos ? std::u16string() : std::u16string(rest.substr(start));
    }
    rest = rest.substr(open + 1);
    // If the closing quote is missing, find gives npos and substr takes everything to the end.
    return std::u16string(rest.substr(0, rest.find(u'"')));
}

/// The usual metrics of a text's lines, so that a paragraph read here takes nothing as zero that never is.
TXT_Underlines UsualUnderlines()
{
    constexpr int32_t kThin = 45455;
    constexpr int32_t kThick = 90909;
    TXT_Underlines lines;
    // The pairs stand in the order of lines.line. A kind added without a pair of its own would get
    // zeros, which is what this table is there to prevent.
    const std::array<std::pair<int32_t, int32_t>, TXT_Underlines::kKindCount> metrics{{
        {-90909, kThin},
        {-90909, kThick},
        {-90909, kThin},
        {-181819, kThin},
        {845455, kThin},
        {868182, kThick},
        {800000, kThin},
        {890910, kThin},
        {333333, kThin},
        {356060, kThick},
        {378788, kThin},
        {287878, kThin},
    }};
    for (size_t i = 0; i < lines.line.size(); ++i)
        lines.line[i] = {false, metrics[i].first, metrics[i].second};
    return lines;
}

// The hot zone is half an inch, or 127000 units.
constexpr TXT_Hyphenate kUsualHyphenation{
    .minWordLength = 6, .minCharsBefore = 3, .minCharsAfter = 2, .hotZone = static_cast<int32_t>(kUnitsPerInch / 2)};
constexpr int32_t kUsualLinesToDrop = 3;

TXT_Spacing UsualSpacing()
{
    // The shares are in units of TXT_Spacing::kWhole, so 100 * kPercent stands for normal spacing.
    return {.interWordSpacing = 100 * kPercent,
            .interLineSpacing = 100 * kPercent,
            .beforeParaSpacing = 100 * kPercent,
            .maxInterCharSpacing = 200 * kPercent,
            .minInterWordSpacing = 60 * kPercent,
            .maxInterWordSpacing = 300 * kPercent};
}

// Good for one Play: the position and the tables are never reset. The reader only refers to the
// bytes, so they must outlive it.
class RtfReader
{
public:
    RtfReader(std::span<const uint8_t> bytes, UDIPort* port, BvnUtl::ITaskProgress* progress)
        : m_bytes(bytes), m_port(port), m_progress(progress)
    {}

    UDI_RC Play()
    {
        constexpr std::string_view kStart = "{\\rtf";
        // Anything that doesn't start as rich text is refused before the port hears of it, so no
        // stream is left open. The check also guarantees that the first byte ReadAll meets opens a
        // group.
        if (!m_port || m_bytes.size() < kStart.size() || !std::equal(kStart.begin(), kStart.end(), m_bytes.begin()))
            return UDI_RC::Refused;
        if (!Answered(UDITXTBeginTextStream(m_port, 0, nullptr)))
            return m_answer;
        // Damage doesn't throw away what was read before it: the last paragraph and the end of the
        // stream are still sent, and only the answer says Refused. After a refusal by the port
        // nothing more is sent.
        const bool whole = ReadAll();
        // A last paragraph without its mark is set as its last character found it.
        if (m_answer == UDI_RC::Ok && !m_paragraph.empty())
            EndParagraph(m_paraLook);
        if (m_answer == UDI_RC::Ok)
            Answered(UDITXTEndTextStream(m_port, nullptr));
        return m_answer == UDI_RC::Ok && !whole ? UDI_RC::Refused : m_answer;
    }

private:
    /// False at damage: a cut, unbalanced or too deep text.
    bool ReadAll()
    {
        while (m_at < m_bytes.size() && m_answer == UDI_RC::Ok) {
            const uint8_t byte = m_bytes[m_at++];
            // What stands in for a Unicode escape never reaches past its group.
            if (byte == '{' || byte == '}')
                m_skip = 0;
            if (byte == '{') {
                // With 100 groups open, one more counts as damage. This also bounds the memory
                // that the copied settings take.
                if (m_groups.size() >= kDeepestGroup)
                    return false;
                m_groups.push_back(m_groups.empty() ? Group{} : m_groups.back());
                // The mark belongs to the group that wrote it. If inherited, it would make the
                // first unknown word of an inner group skip that group.
                m_groups.back().ignorable = false;
            } else if (byte == '}') {
                if (m_groups.empty())
                    return false;
                CloseGroup();
                // The document ends with its outermost group; bytes after it are not read.
                if (m_groups.empty())
                    return true;
            } else if (m_groups.empty()) {
                return false;
            } else if (byte == '\\') {
                // Control takes its own bytes from m_at, so the loop goes on after the whole word
                // or symbol.
                Control();
            } else if (byte != '\r' && byte != '\n') {
                Byte(byte);
            }
        }
        // After the check in Play, coming here means that the bytes ran out inside a group or that
        // the port refused.
        return m_groups.empty() && m_answer == UDI_RC::Ok;
    }

    Group& Top() { return m_groups.back(); }
    const Group& Top() const { return m_groups.back(); }

    void CloseGroup()
    {
        // Must come before the pop, while the top group still says that this is the font table. It
        // catches an entry that its group ends without a semicolon.
        if (Top().destination == Destination::FontTable)
            FinishFont();
        m_groups.pop_back();
    }

    // ---- Control words and symbols

    void Control()
    {
        // A backslash as the very last byte is dropped.
        if (m_at >= m_bytes.size())
            return;
        const uint8_t first = m_bytes[m_at];
        // A control symbol is one byte long and takes no number, and a space after it is text.
        if (!IsLetter(first)) {
            ++m_at;
            Symbol(first);
            return;
        }
        std::string word;
        while (m_at < m_bytes.size() && IsLetter(m_bytes[m_at]) && word.size() < kLongestWord)
            word.push_back(static_cast<char>(m_bytes[m_at++]));
        // Stays empty if no digits follow, because a switch such as \b differs from \b0.
        std::optional<int64_t> number;
        const bool negative = m_at < m_bytes.size() && m_bytes[m_at] == '-';
        if (negative)
            ++m_at;
        for (size_t digits = 0; m_at < m_bytes.size() && IsDigit(m_bytes[m_at]) && digits < kLongestNumber; ++digits)
            number = number.value_or(0) * 10 + (m_bytes[m_at++] - '0');
        if (number && negative)
            number = -*number;
        // One space belongs to the word as its end and is not text: in "\li720 Text" the word is
        // li, the number 720 and the text starts at the T. A second space would be text.
        if (m_at < m_bytes.size() && m_bytes[m_at] == ' ')
            ++m_at;
        Word(word, number);
    }

    static bool IsLetter(uint8_t byte) { return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z'); }
    static bool IsDigit(uint8_t byte) { return byte >= '0' && byte <= '9'; }

    void Symbol(uint8_t symbol)
    {
        switch (symbol) {
        case '\'': Hex(); return;
        // Only noted here; the next control word decides in Destinations whether the group is
        // skipped.
        case '*': Top().ignorable = true; return;
        // These characters are known in Unicode already, so they go to Unit directly and pass by
        // the code page.
        case '~': Unit(u'\u00A0'); return;
        case '-': Unit(u'\u00AD'); return;
        case '_': Unit(u'\u2011'); return;
        case '\r':
        // A backslash before a line end means the same as \par, unlike a bare line end, which
        // ReadAll drops.
        case '\n': Word("par", std::nullopt); return;
        // This is how an escaped backslash or brace becomes text.
        default: Byte(symbol);
        }
    }

    void Hex()
    {
        const auto digit = [&]() -> std::optional<uint8_t> {
            if (m_at >= m_bytes.size())
                return std::nullopt;
            const uint8_t c = m_bytes[m_at];
            // Setting bit 0x20 turns capitals into small letters, so both spellings of a digit are
            // accepted.
            const int value = IsDigit(c)                               ? c - '0'
                              : (c | 0x20) >= 'a' && (c | 0x20) <= 'f' ? (c | 0x20) - 'a' + 10
                                                                       : -1;
            if (value < 0)
                return std::nullopt;
            // Moves on only past a valid digit, so a byte that is not one is left for ReadAll to
            // read.
            ++m_at;
            return static_cast<uint8_t>(value);
        };
        const std::optional<uint8_t> high = digit();
        const std::optional<uint8_t> low = high ? digit() : std::nullopt;
        if (low)
            Byte(static_cast<uint8_t>(*high << 4 | *low));
    }

    void Word(std::string_view word, std::optional<int64_t> number)
    {
        Group& group = Top();
        // Nothing inside a skipped destination may change tables or settings, and no word can lead
        // out of it; only its closing brace does.
        if (group.destination == Destination::Skipped)
            return;
        // A word without a number counts as 1; words for which the absence matters look at number
        // itself.
        const int32_t value = static_cast<int32_t>(std::clamp<int64_t>(number.value_or(1), INT32_MIN, INT32_MAX));
        // Asked first because a destination can open inside another one, such as an ignorable
        // group within the font table.
        if (Destinations(word, group))
            return;
        if (group.destination != Destination::Text) {
            if (group.destination == Destination::FontTable)
                FontTableWord(word, value);
            else if (group.destination == Destination::ColourTable)
                ColourWord(word, value);
            return;
        }
        if (word == "u") {
            // The file writes units above 32767 as negative numbers: -3913 becomes 0xF0B7 through
            // the 16-bit cast.
            Unit(static_cast<char16_t>(static_cast<int16_t>(value)));
            m_skip = std::max(group.ucSkip, 0);
            return;
        }
        // The count belongs to the group and ends with it, while the code page and the default
        // font hold for the whole document.
        if (word == "uc")
            group.ucSkip = value;
        else if (word == "ansicpg")
            m_codePage = static_cast<uint32_t>(value);
        else if (word == "deff")
            m_defaultFont = value;
        else if (CharacterWord(word, number, value, group.chars) || ParagraphWord(word, value, group.para))
            return;
        else
            SpecialCharacter(word);
    }

    /// Enters a destination; true when the word named one.
    bool Destinations(std::string_view word, Group& group)
    {
        static const std::vector<std::string_view> kSkipped{"stylesheet",
                                                            "info",
                                                            "pict",
                                                            "header",
                                                            "headerl",
                                                            "headerr",
                                                            "headerf",
                                                            "footer",
                                                            "footerl",
                                                            "footerr",
                                                            "footerf",
                                                            "footnote",
                                                            "object",
                                                            "listtable",
                                                            "listoverridetable",
                                                            "rsidtbl",
                                                            "generator",
                                                            "xmlnstbl",
                                                            "themedata",
                                                            "datastore",
                                                            "latentstyles",
                                                            "colorschememapping",
                                                            "filetbl",
                                                            "revtbl",
                                                            "pgdsctbl",
                                                            "annotation",
                                                            "bkmkstart",
                                                            "bkmkend",
                                                            "shp",
                                                            "nonshppict",
                                                            "mmathPr",
                                                            "fldtype",
                                                            "atnid",
                                                            "pntext",
                                                            "listtext",
                                                            "pn"};
        // A field starts a fresh string, so a nested field doesn't write into the outer one. The
        // instruction has to come before the result, because \fldrslt works out the link from what
        // has been gathered by then and leaves it on its group's characters. An instruction
        // outside any field is skipped, so the instruction destination is never entered without a
        // string to write to.
        if (word == "fonttbl")
            group.destination = Destination::FontTable;
        else if (word == "colortbl")
            group.destination = Destination::ColourTable;
        else if (word == "field")
            group.field = std::make_shared<std::u16string>();
        else if (word == "fldinst")
            group.destination = group.field ? Destination::FieldInstruction : Destination::Skipped;
        else if (word == "fldrslt")
            group.chars.link = group.field ? LinkOf(*group.field) : std::u16string();
        else if (std::ranges::find(kSkipped, word) != kSkipped.end() || (group.ignorable && !IsKnown(word)))
            group.destination = Destination::Skipped;
        else
            return false;
        return true;
    }

    static bool IsKnown(std::string_view word) { return word == "fldinst" || word == "fldrslt"; }

    static bool CharacterWord(std::string_view word, std::optional<int64_t> number, int32_t value, CharLook& look)
    {
        // \b and \b1 switch on, \b0 switches off.
        const bool on = !number || *number != 0;
        if (word == "plain") {
            // The link comes from the field around the text and not from its formatting, so a
            // reset of the look has to keep it.
            look = CharLook{.link = look.link};
        } else if (word == "b") {
            look.bold = on;
        } else if (word == "i") {
            look.italic = on;
        } else if (word == "ulnone") {
            look.underline = UNDERLINE::None;
        } else if (word == "uldb") {
            look.underline = on ? UNDERLINE::DoubleThin : UNDERLINE::None;
        } else if (word == "ulth") {
            look.underline = on ? UNDERLINE::Thick : UNDERLINE::None;
        } else if (word == "ul" || word == "ulw" || word == "uld" || word == "uldash") {
            look.underline = !on ? UNDERLINE::None : word == "ulw" ? UNDERLINE::ThinWords : UNDERLINE::Thin;
        } else if (word == "strike") {
            look.strikeOut = on ? STRIKEOUT::Thin : STRIKEOUT::None;
        } else if (word == "striked") {
            look.strikeOut = on ? STRIKEOUT::DoubleThin : STRIKEOUT::None;
        } else if (word == "super") {
            look.script = SCRIPT::Superscript;
        } else if (word == "sub") {
            look.script = SCRIPT::Subscript;
        } else if (word == "nosupersub") {
            look.script = SCRIPT::None;
        } else if (word == "fs") {
            // Zero or a negative size is raised to half a point.
            look.halfPoints = std::max(value, 1);
        } else if (word == "f") {
            look.font = value;
        } else if (word == "lang") {
            look.language = static_cast<LANGID>(value);
        } else if (word == "cf") {
            look.colour = value;
        } else {
            return false;
        }
        return true;
    }

    static bool ParagraphWord(std::string_view word, int32_t value, ParaLook& para)
    {
        if (word == "pard") {
            // Clears the tab stops too, along with a tab kind that still waits for its position.
            para = ParaLook{};
        } else if (word == "ql") {
            para.justify = TXT_Justify::Left;
        } else if (word == "qc") {
            para.justify = TXT_Justify::Centre;
        } else if (word == "qr") {
            para.justify = TXT_Justify::Right;
        } else if (word == "qj") {
            para.justify = TXT_Justify::Full;
        } else if (word == "li") {
            para.left = value;
        } else if (word == "ri") {
            para.right = value;
        } else if (word == "fi") {
            para.first = value;
        } else if (word == "rtlpar") {
            para.rightToLeft = true;
        } else if (word == "ltrpar") {
            para.rightToLeft = false;
        } else if (word == "tqr") {
            // The kind comes before the position: \tqr\tx1440 sets a right-aligned stop at 254000
            // units.
            para.nextTab = TXT_TabAlign::Right;
        } else if (word == "tqc") {
            para.nextTab = TXT_TabAlign::Centre;
        } else if (word == "tqdec") {
            para.nextTab = TXT_TabAlign::Decimal;
        } else if (word == "tldot" || word == "tlhyph" || word == "tlul" || word == "tleq") {
            // The leaders are not told apart; a tab stop only records that it has one.
            para.nextLeader = true;
        } else if (word == "tx") {
            // Stops past the limit are dropped. AttributesOf copies the whole list into a fixed
            // array and relies on this check.
            if (para.tabs.size() < TXT_Tabs::kMaxTabs)
                para.tabs.push_back({para.nextLeader, para.nextTab, Scaled(value, kTwipsPerInch)});
            // Kind and leader hold for one stop only, so the next plain \tx is a left tab again.
            para.nextTab = TXT_TabAlign::Left;
            para.nextLeader = false;
        } else {
            return false;
        }
        return true;
    }

    void SpecialCharacter(std::string_view word)
    {
        // Table cells become tabs and a row ends like a paragraph, so a table comes out as lines
        // of tabbed text.
        static const std::map<std::string_view, char16_t> kCharacters{
            {"tab", u'\t'},           {"cell", u'\t'},          {"line", u'\u2028'},    {"emdash", u'\u2014'},
            {"endash", u'\u2013'},    {"bullet", u'\u2022'},    {"lquote", u'\u2018'},  {"rquote", u'\u2019'},
            {"ldblquote", u'\u201C'}, {"rdblquote", u'\u201D'}, {"emspace", u'\u2003'}, {"enspace", u'\u2002'}};
        if (word == "par" || word == "row") {
            // The settings in force at the mark count here, not those of the paragraph's last
            // character.
            EndParagraph(Top().para);
        } else if (const auto found = kCharacters.find(word); found != kCharacters.end()) {
            Unit(found->second);
        }
    }

    // ---- Tables

    void FontTableWord(std::string_view word, int32_t value)
    {
        if (word == "f") {
            // A new number also ends an entry that had no semicolon, so its name doesn't run into
            // the next one.
            FinishFont();
            m_fontId = value;
        } else if (word == "fcharset") {
            m_fontEntry.charSet = value;
        }
    }

    void FinishFont()
    {
        // Makes a second call harmless: in {\f0 Arial;} the semicolon stores the font and the
        // closing brace finds nothing left to do.
        if (!m_fontId)
            return;
        // A number that is defined twice keeps its later entry.
        FontEntry& entry = m_fonts[*m_fontId];
        entry = std::move(m_fontEntry);
        const auto face = NVKGetFaceFromFamily(entry.name, static_cast<uint8_t>(entry.charSet));
        // Text in a family that the font manager doesn't find is set in the default font.
        entry.typeNum = face ? face->typeNum : NVKGetDefaultFontNum();
        m_fontEntry = {};
        m_fontId.reset();
    }

    void ColourWord(std::string_view word, int32_t value)
    {
        // Clamped first, since a cast alone would turn 256 into 0.
        const auto part = static_cast<uint8_t>(std::clamp(value, 0, 255));
        if (word == "red")
            m_colour.red = part;
        else if (word == "green")
            m_colour.green = part;
        else if (word == "blue")
            m_colour.blue = part;
        else
            return;
        // Tells a stated black from an entry that names no colour; words other than the three
        // parts return before this.
        m_colour.set = true;
    }

    // ---- Text

    void Byte(uint8_t byte)
    {
        switch (Top().destination) {
        case Destination::Skipped: return;
        case Destination::ColourTable:
            if (byte == ';') {
                // \cf counts entries by position, so an empty one must be stored too. A table that
                // starts with a semicolon has the automatic colour at 0 and its first real colour
                // at 1.
                m_colours.push_back(m_colour.set ? std::optional(RGB(m_colour.red, m_colour.green, m_colour.blue))
                                                 : std::nullopt);
                m_colour = {};
            }
            return;
        case Destination::FontTable:
            if (byte == ';')
                FinishFont();
            else
                m_fontEntry.name += MultiByteToWideChar(kDefaultCodePage, std::string(1, static_cast<char>(byte)));
            return;
        case Destination::Text:
        case Destination::FieldInstruction: break;
        }
        // Counted in bytes before decoding. Control words don't use up the count, but a hex escape
        // does, since it arrives here as a byte.
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        const uint32_t codePage = CodePageOfText();
        m_pendingBytes.push_back(static_cast<char>(byte));
        // A lead byte waits for its partner: in code page 932, 0x82 is held back and 0xA0
        // completes U+3042. The size test matters because a second byte can itself lie in the
        // range of lead bytes.
        if (m_pendingBytes.size() == 1 && IsDoubleByteCodePage(codePage) && IsDBCSLeadByteEx(codePage, byte))
            return;
        for (char16_t unit : MultiByteToWideChar(codePage, m_pendingBytes))
            Unit(unit);
        m_pendingBytes.clear();
    }

    uint32_t CodePageOfText() const
    {
        const int32_t font = Top().chars.font >= 0 ? Top().chars.font : m_defaultFont;
        const auto entry = m_fonts.find(font);
        // These two character sets name no particular code page, so the document's own applies, as
        // it does for a font missing from the table.
        if (entry == m_fonts.end() || entry->second.charSet == ANSI_CHARSET || entry->second.charSet == DEFAULT_CHARSET)
            return m_codePage;
        const uint32_t page = CGlbLang().SetFromCharSet(entry->second.charSet).GetCodePage();
        // Zero means that the language class has no code page for this character set.
        return page != 0 ? page : m_codePage;
    }

    /// One UTF-16 unit of text; a lead surrogate waits for its trail.
    void Unit(char16_t unit)
    {
        // The pointer is never null here: Destinations enters this destination only when the group
        // has a field, and inner groups copy both.
        if (Top().destination == Destination::FieldInstruction) {
            *Top().field += unit;
            return;
        }
        if (Top().destination != Destination::Text)
            return;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            m_lead = unit;
            return;
        }
        const char16_t pair[] = {m_lead.value_or(0), unit};
        // Only a trail surrogate joins the waiting lead. Before any other unit the lead is dropped
        // and the unit stands alone.
        const std::u16string_view units =
            m_lead && unit >= 0xDC00 && unit <= 0xDFFF ? std::u16string_view(pair, 2) : std::u16string_view(&unit, 1);
        m_lead.reset();
        CGlbChar ch;
        ch.SetFromUnicode(units);
        // Control characters are left out, except for the tab, which the tab stops need.
        if (ch.IsControl() && ch != HTABCHAR)
            return;
        m_paragraph.push_back({ch, Top().chars});
        // Remembered for a last paragraph without a mark, when the groups that held its settings
        // may have closed.
        m_paraLook = Top().para;
    }

    // ---- Output

    bool Answered(UDI_RC answer)
    {
        // Calls to the port go through here, so that one refusal stops ReadAll as well as the
        // steps that would follow.
        m_answer = answer;
        return answer == UDI_RC::Ok;
    }

    /// Sends the paragraph, set as the settings given.
    void EndParagraph(const ParaLook& para)
    {
        if (m_answer != UDI_RC::Ok)
            return;
        // Asked once per paragraph. A cancelled run counts as refused, and Play then doesn't end
        // the stream.
        if (m_progress && m_progress->IsCancelled()) {
            m_answer = UDI_RC::Refused;
            return;
        }
        // The first character's look becomes that of the paragraph. An empty one takes the look of
        // the current group, which exists because only \par or \row can end an empty paragraph;
        // Play calls with characters in hand when no group may be left.
        const CharLook base = m_paragraph.empty() ? Top().chars : m_paragraph.front().second;
        std::vector<CharLook> looks;
        std::vector<CGlbChar> chars;
        std::vector<int32_t> styles;
        for (const auto& [ch, look] : m_paragraph) {
            chars.push_back(ch);
            if (look == base) {
                styles.push_back(-1);
                continue;
            }
            // Other looks are numbered as they first appear. With looks A A B A C B the styles are
            // -1 -1 0 -1 1 0 and the list is B, C.
            auto found = std::ranges::find(looks, look);
            if (found == looks.end())
                found = looks.insert(looks.end(), look);
            styles.push_back(static_cast<int32_t>(found - looks.begin()));
        }
        // Safe for what follows, as base and the looks are copies. It must happen before the port
        // is called, so that no character is sent twice.
        m_paragraph.clear();
        const std::optional<PLM_FILL> fill = FillOf(base);
        PLM_TXT_Attributes attributes = AttributesOf(para, base);
        // The attributes only point at the fill, so the local optional has to stay alive while the
        // port reads them.
        attributes.fill = fill ? &*fill : &kBlack;
        if (!Answered(UDITXTBeginParagraph(m_port, &attributes)))
            return;
        // Styles go out in the order of the list, since the indices sent with the characters count
        // them from 0.
        for (const CharLook& look : looks)
            if (!SendStyle(look))
                return;
        // 120 characters go as 50, 50 and 20; an empty paragraph sends none and still gets its
        // beginning and end.
        for (size_t from = 0; from < chars.size(); from += kBatch) {
            const int count = static_cast<int>(std::min(kBatch, chars.size() - from));
            if (!Answered(UDITXTCharactersEx(m_port, count, &chars[from], &styles[from], nullptr)))
                return;
        }
        Answered(UDITXTEndParagraph(m_port));
    }

    TXT_FontInfo::Font FontOf(const CharLook& look) const
    {
        FONTSTYLE style(look.bold ? kWeightBold : kWeightNormal);
        // The weight also carries the slant: the italic form is the weight's bit moved up by one.
        if (look.italic)
            style.weight = style.weight << 1;
        style.underline = look.underline;
        style.strikeOut = look.strikeOut;
        style.script = look.script;
        const auto entry = m_fonts.find(look.font >= 0 ? look.font : m_defaultFont);
        // A font number missing from the table falls back to the default font.
        const int32_t typeNum = entry != m_fonts.end() ? entry->second.typeNum : NVKGetDefaultFontNum();
        return {typeNum, Scaled(look.halfPoints, kHalfPointsPerInch), style};
    }

    /// The colour table's entry; its first entry, and any left empty, are the automatic colour.
    std::optional<PLM_FILL> FillOf(const CharLook& look) const
    {
        const auto index = static_cast<size_t>(look.colour);
        // The sign is tested on the original number, because a negative one turns into a huge
        // index. A number past the end of the table counts as automatic.
        if (look.colour < 0 || index >= m_colours.size() || !m_colours[index])
            return std::nullopt;
        return PLM_FILL::MakeUniform(CLR_COLORSPEC::MakeCOLORREF(*m_colours[index]));
    }

    PLM_TXT_Attributes AttributesOf(const ParaLook& para, const CharLook& base) const
    {
        PLM_TXT_Attributes a;
        // A static object, so the pointer stays good after this method returns. The fill is left
        // for the caller, who owns it.
        a.outline = &kNoOutline;
        const TXT_FontInfo::Font latin = FontOf(base);
        a.font.valid = 1;
        a.font.latin = latin;
        // Far Eastern and right-to-left text get default fonts of their own but share the size and
        // style of the Latin one.
        a.font.farEast = {NVKGetDefaultFarEastFontNum(), latin.typeSize, latin.typeStyle};
        a.font.rtl = {NVKGetDefaultRTLFontNum(), latin.typeSize, latin.typeStyle};
        a.justify = static_cast<int32_t>(para.justify);
        a.spacing = UsualSpacing();
        a.underlines = UsualUnderlines();
        a.tabs.count = static_cast<int16_t>(para.tabs.size());
        std::ranges::copy(para.tabs, a.tabs.tab.begin());
        // The first line is given relative to the left indent in the file but absolutely here.
        // Left 720 and first -360 make 63500 for the first line and 127000 for the rest, a hanging
        // indent. The sum is widened so that extreme values can't overflow.
        a.indents.firstLineIndent = Scaled(int64_t{para.left} + para.first, kTwipsPerInch);
        a.indents.restOfLinesIndent = Scaled(para.left, kTwipsPerInch);
        a.indents.rightMargin = Scaled(para.right, kTwipsPerInch);
        a.hyphenate = kUsualHyphenation;
        a.dropCap.linesToDrop = kUsualLinesToDrop;
        a.rightToLeft = para.rightToLeft ? 1 : 0;
        a.language = LanguageOf(base);
        return a;
    }

    static CGlbLang LanguageOf(const CharLook& look)
    {
        return look.language != 0 ? CGlbLang().SetFromWinLangID(look.language) : CGlbLang();
    }

    bool SendStyle(const CharLook& look)
    {
        const TXT_FontInfo::Font font = FontOf(look);
        const std::optional<PLM_FILL> fill = FillOf(look);
        PLM_TXT_CharInfo info;
        // The flags say which members are filled in. Font, style and size are always sent; fill,
        // language and link are flagged only when the look has them.
        info.use = PlmCharInfoUse::kTypeNum | PlmCharInfoUse::kTypeStyle | PlmCharInfoUse::kTypeSize;
        info.typeNum = font.typeNum;
        info.typeStyle = font.typeStyle;
        info.typeSize = font.typeSize;
        if (fill) {
            info.use |= PlmCharInfoUse::kFill;
            info.fill = &*fill;
        }
        if (look.language != 0) {
            info.use |= PlmCharInfoUse::kLanguage;
            info.language = LanguageOf(look);
        }
        if (!look.link.empty()) {
            info.use |= PlmCharInfoUse::kHotLink;
            // Points into the look, which stays in EndParagraph's list until the paragraph has
            // been sent.
            info.hotLink = look.link.c_str();
        }
        return Answered(UDITXTCharInfo(m_port, &info));
    }

    static inline const PLM_FILL kBlack = PLM_FILL::MakeUniform(CLR_COLORSPEC::MakeRGB(0, 0, 0));
    static inline const PLM_OUTLINE kNoOutline{};

    // The unread part starts at m_at, which only moves forward.
    std::span<const uint8_t> m_bytes;
    size_t m_at = 0;
    UDIPort* m_port;
    BvnUtl::ITaskProgress* m_progress;
    UDI_RC m_answer = UDI_RC::Ok;

    // Empty before the first brace and after the last; Top may only be called in between.
    std::vector<Group> m_groups;
    std::map<int32_t, FontEntry> m_fonts;
    // Has a value only while a font table entry is being read, and FinishFont depends on that.
    std::optional<int32_t> m_fontId;
    FontEntry m_fontEntry;
    int32_t m_defaultFont = 0;
    struct
    {
        uint8_t red = 0, green = 0, blue = 0;
        bool set = false;
    } m_colour;
    std::vector<std::optional<COLORREF>> m_colours;
    uint32_t m_codePage = kDefaultCodePage;

    // Holds at most a lead byte between two calls of Byte.
    std::string m_pendingBytes;
    std::optional<char16_t> m_lead;
    int32_t m_skip = 0;

    // Each character keeps the look it was read with, because its group may be gone by the time
    // the paragraph is sent.
    std::vector<std::pair<CGlbChar, CharLook>> m_paragraph;
    ParaLook m_paraLook;
};

/// The rest of the stream from its position.
std::vector<uint8_t> Rest(AbstractFileStream& stream)
{
    const uint64_t position = stream.GetPosition();
    const uint64_t size = stream.GetSize();
    // A position at or past the end gives no bytes; the subtraction would otherwise wrap around.
    std::vector<uint8_t> bytes(size > position ? size - position : 0);
    // Cut to what was really read, so a short read leaves no tail of zeros to be taken for text.
    bytes.resize(stream.Read(bytes));
    return bytes;
}

} // namespace

UDI_RC RTF2UDI_PlayRTFFromGlobalMem(const RTF2UDI_MEMRECORD& record)
{
    // Null with a count of zero passes this check, and Play then refuses it as too short.
    if (!record.bytes && record.count > 0)
        return UDI_RC::Refused;
    return RtfReader({record.bytes, record.count}, record.port, record.progress).Play();
}

UDI_RC RTF2UDI_PlayRTFFromFile(const RTF2UDI_FILERECORD& record)
{
    if (!record.file)
        return UDI_RC::Refused;
    // Kept in a named variable because the reader only holds a view of the bytes until Play is
    // done.
    const std::vector<uint8_t> bytes = Rest(*record.file);
    return RtfReader(bytes, record.port, record.progress).Play();
}
