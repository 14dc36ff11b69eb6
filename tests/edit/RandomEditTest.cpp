// Random edits sent as window messages, each checked against a plain model of the characters, against a full layout
// of the same text, and at the end by undoing them all.

#include <gtest/gtest.h>

#include <QmkTxt/OnscreenEditing.h>
#include <control/DeviceContexts.h>
#include <control/Document.h>
#include <control/Transient.h>
#include <control/UserSettings.h>
#include <control/Window.h>
#include <Windows/Messages.h>
#include <Windows/VirtualKeys.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "edit/UndoImp.h"
#include "format/Line.h"
#include "glyphs/GlyphCluster.h"
#include "support/EditingHost.h"
#include "support/Layout.h"
#include "support/Paragraphs.h"
#include "support/TextTest.h"

namespace {

using QmkTxt::CharIndex;

/// Longer than any run of steps takes on the clock.
constexpr int64_t kClockStart = 3600 * 1000 * HostControl::kTicksPerMillisecond;
/// Long enough apart that no click counts as the third of a triple click.
constexpr int64_t kClickInterval = 1000 * HostControl::kTicksPerMillisecond;

constexpr char16_t kReturn = u'\r';

constexpr CGlbLang kEnglish("ENU");
constexpr CGlbLang kHebrew("HEB");
constexpr CGlbLang kArabic("ARA");
constexpr CGlbLang kJapanese("JPN");

constexpr int32_t kColumnWidth = 2 * kInch;
constexpr int32_t kGutter = kInch / 4;
constexpr int32_t kFirstFrameHeight = 2 * kInch;
constexpr int32_t kSecondFrameWidth = 3 * kInch;
constexpr int32_t kSecondFrameHeight = 4 * kInch;
constexpr int32_t kDotsPerInch = 96;

/// The marks that join the character before them, as the text's caret stops treat them.
bool IsCombiningMark(char16_t ch)
{
    return (ch >= 0x0300 && ch <= 0x036F) || (ch >= 0x0591 && ch <= 0x05C7) || (ch >= 0x064B && ch <= 0x065F);
}

/// The text as the user sees it: paragraphs of characters, with no bullets or numbers. Positions are a paragraph and
/// an index into its characters.
struct Model
{
    std::vector<std::u16string> paragraphs;

    void Erase(CharIndex from, CharIndex to)
    {
        if (from.paragraph == to.paragraph) {
            paragraphs[from.paragraph].erase(from.character, to.character - from.character);
            return;
        }
        paragraphs[from.paragraph].resize(from.character);
        paragraphs[from.paragraph] += paragraphs[to.paragraph].substr(to.character);
        paragraphs.erase(paragraphs.begin() + from.paragraph + 1, paragraphs.begin() + to.paragraph + 1);
    }

    void Insert(CharIndex at, char16_t ch) { paragraphs[at.paragraph].insert(at.character, 1, ch); }

    /// Enter: the line breaks that stand at the split point go with it.
    void Split(CharIndex at)
    {
        std::u16string& head = paragraphs[at.paragraph];
        std::u16string tail = head.substr(at.character);
        head.resize(at.character);
        tail.erase(0, tail.find_first_not_of(kReturn) == std::u16string::npos ? tail.size()
                                                                            : tail.find_first_not_of(kReturn));
        paragraphs.insert(paragraphs.begin() + at.paragraph + 1, std::move(tail));
    }

    /// Where Delete ends: past the next character and the marks that belong to it, or at the next paragraph.
    /// `joinsPrevious` tells of a mark at an index of that paragraph whether it belongs to the character before it.
    CharIndex NextStop(CharIndex at, const std::function<bool(int32_t)>& joinsPrevious) const
    {
        const std::u16string& chars = paragraphs[at.paragraph];
        if (at.character >= static_cast<int32_t>(chars.size()))
            return at.paragraph + 1 < static_cast<int32_t>(paragraphs.size()) ? CharIndex(at.paragraph + 1, 0) : at;
        int32_t end = at.character + 1;
        if (chars[at.character] != kReturn)
            while (end < static_cast<int32_t>(chars.size()) && IsCombiningMark(chars[end]) && joinsPrevious(end))
                ++end;
        return {at.paragraph, end};
    }

    /// Where Backspace ends: one unit back, or at the end of the paragraph before.
    CharIndex PreviousUnit(CharIndex at) const
    {
        if (at.character > 0)
            return {at.paragraph, at.character - 1};
        if (at.paragraph == 0)
            return at;
        return {at.paragraph - 1, static_cast<int32_t>(paragraphs[at.paragraph - 1].size())};
    }
};

std::u16string VisibleChars(const PARAGRAPH& paragraph)
{
    std::u16string chars = CharsOf(paragraph);
    if (paragraph.HasBullet())
        chars.erase(0, 1);
    return chars;
}

Model ModelOf(const TextImp& text)
{
    Model model;
    for (const PARAGRAPH& paragraph : text._Paragraphs().All())
        model.paragraphs.push_back(VisibleChars(paragraph));
    return model;
}

/// A text position in the model's terms: a bullet is not a character there.
CharIndex ToModel(const TextImp& text, CharIndex point)
{
    if (point.character > 0 && text._Paragraph(point.paragraph).HasBullet())
        --point.character;
    return point;
}

/// Whether a mark is drawn with the character before it. A mark typed in another language or look than that
/// character is shaped apart from it, and is then a character of its own. `mark` is in the model's terms.
bool JoinsCharacterBefore(const TextImp& text, CharIndex mark)
{
    const PARAGRAPH& paragraph = text._Paragraph(mark.paragraph);
    const int32_t index = mark.character + (paragraph.HasBullet() ? 1 : 0);
    const std::shared_ptr<WGlyphCluster>& cluster = paragraph.GetCharacter(index).GetGlyphCluster();
    return cluster && cluster == paragraph.GetCharacter(index - 1).GetGlyphCluster();
}

/// The texts that undoing one record may give back.
using Candidates = std::vector<Model>;

/// What must come out the same, whether the lines were laid out as edits went or all at once.
struct LineLayout
{
    int32_t frame, column, paragraph, first, last;
    POINT origin;
    bool operator==(const LineLayout& other) const
    {
        return frame == other.frame && column == other.column && paragraph == other.paragraph && first == other.first &&
               last == other.last && origin.x == other.origin.x && origin.y == other.origin.y;
    }
};

std::ostream& operator<<(std::ostream& out, const LineLayout& line)
{
    return out << "frame " << line.frame << '.' << line.column << " paragraph " << line.paragraph << " chars "
               << line.first << ".." << line.last << " at (" << line.origin.x << ", " << line.origin.y << ")";
}

std::vector<LineLayout> ValidLines(const TextImp& text)
{
    std::vector<LineLayout> lines;
    for (int32_t index = 0; index <= text.GetStreamInfo().lastValidLine && index < text.NumLines(); ++index) {
        const WLine& line = text._Line(index);
        lines.push_back({line.frameIndex, line.columnIndex, line.paragraphIndex, line.GetFirstCharIndex(),
                         line.lastChar, line.GetPosition()});
    }
    return lines;
}

/// What the user types, and the keyboard to type it on.
struct Script
{
    CGlbLang keyboard;
    LPARAM languageId;
    std::u16string_view letters;
};

constexpr Script kScripts[] = {
    {kEnglish, 0x0409, u"abcdefghijklmnopqrstuvwxyz      .,\u0301\u0308"},
    {kHebrew, 0x040D, u"\u05D0\u05D1\u05D2\u05D3\u05D4\u05D5\u05D6\u05D7\u05B4 "},
    {kArabic, 0x0401, u"\u0627\u0628\u062A\u062B\u062C\u062D\u0644\u0645\u0646\u064E "},
    {kJapanese, 0x0411, u"\u65E5\u672C\u8A9E\u306E\u6587\u3002"},
};

/// What a random step does, and how often, out of the total of the weights.
enum class Action
{
    Word,
    Character,
    Backspace,
    Delete,
    Enter,
    LineBreak,
    Key,
    ShiftKey,
    Mouse,
    Attributes,
    Undo,
    Redo,
};

struct Weighted
{
    Action action;
    int weight;
};

constexpr Weighted kActions[] = {
    {Action::Word, 8},     {Action::Character, 26}, {Action::Backspace, 10}, {Action::Delete, 6},
    {Action::Enter, 5},    {Action::LineBreak, 2},  {Action::Key, 12},       {Action::ShiftKey, 10},
    {Action::Mouse, 8},    {Action::Attributes, 3}, {Action::Undo, 5},       {Action::Redo, 5},
};

constexpr int kTotalWeight = [] {
    int total = 0;
    for (const Weighted& each : kActions)
        total += each.weight;
    return total;
}();

constexpr int kDefaultSteps = 300;
constexpr int kJustifiedSteps = 60;
constexpr uint32_t kDefaultSeed = 1;

/// A story of several scripts, a numbered list and plenty of Latin words, in two columns that run on into a second
/// frame.
class RandomEdits : public TextTest
{
protected:
    RandomEdits()
        : m_window(RECT{0, 0, 2 * kColumnWidth + kGutter, -std::max(kFirstFrameHeight, kSecondFrameHeight)},
                   kDotsPerInch)
    {
        m_objects = std::make_shared<HostControl::TransientObjects>();
        m_view.transientObjects = m_objects;
        m_view.clientRect = RECT{0, 0, m_window.Width(), m_window.Height()};
        m_host.document.views = {&m_view};
        HostControl::ResetWindow();
        // Well after the last double click that the process remembers, also one of an earlier test.
        static int64_t clock = 0;
        clock += kClockStart;
        HostControl::SetClock(clock);
    }
    ~RandomEdits() override
    {
        if (m_state)
            TXTEDT_EndOnscreenEditing(&m_state, m_window.DC());
        HostControl::ResetWindow();
    }

    TextImp& Story()
    {
        FRAMEDATA first = ColumnsFrame(2, kColumnWidth, kGutter, kFirstFrameHeight);
        first.SetVJustify(m_justify.first);
        FRAMEDATA second = RectangleFrame(kSecondFrameWidth, kSecondFrameHeight, 2);
        second.SetVJustify(m_justify.second);
        TextImp& text = MakeText({}, first);
        AppendFrame(text, second);
        const struct
        {
            std::u16string_view chars;
            CGlbLang language;
            bool list = false;
            bool rightToLeft = false;
        } paragraphs[] = {
            {u"The cafe\u0301 by the river served na\u0308ive coffee to early walkers.", kEnglish},
            {u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD \u05D6\u05D4 \u05D8\u05E7\u05E1\u05D8", kHebrew, false,
             true},
            {u"first item of the list", kEnglish, true},
            {u"second item", kEnglish, true},
            {u"\u0627\u0644\u0639\u0631\u0628\u064A\u0629 \u0645\u064E\u0631\u062D\u0628\u0627 \u0628\u0643\u0645",
             kArabic, false, true},
            {u"\u65E5\u672C\u8A9E\u306E\u6587\u7AE0\u3067\u3059\u3002\u4ECA\u65E5\u306F", kJapanese},
            {u"third item", kEnglish, true},
        };
        PARAGRAPHARRAY& array = text._Paragraphs();
        for (int32_t index = 0; const auto& [chars, language, list, rightToLeft] : paragraphs) {
            if (index > 0)
                array.InsertAt(index, std::make_unique<PARAGRAPH>(text, language, NewParagraphOptions{}));
            PARAGRAPH& paragraph = text._Paragraph(index);
            if (rightToLeft) {
                text.EnableRTLText(index);
                paragraph.SetParaRTL(true);
            }
            AppendChars(paragraph, chars, language);
            if (list)
                MakeListItem(paragraph);
            ++index;
        }
        for (int count : {40, 25, 60}) {
            const int32_t index = text.NumParagraphs();
            array.InsertAt(index, std::make_unique<PARAGRAPH>(text, kEnglish, NewParagraphOptions{}));
            AppendChars(text._Paragraph(index), Words(count));
        }
        Formatted(text);
        return text;
    }

    void BeginEditing(TextImp& text)
    {
        m_record.text = &text;
        m_record.flags = OnscreenEditFlags::PlaceAtIndex;
        m_record.frame = text.Frame(0).GetID();
        m_state = TXTEDT_BeginOnscreenEditing(nullptr, m_window.DC(), &m_record);
        ASSERT_NE(m_state, nullptr);
        ASSERT_TRUE(text.ImpUndo().EnableLocalUndo(true));
        // Undoing everything at the end needs every record.
        text.ImpUndo().SetMaxNumLocalUndo(std::numeric_limits<int32_t>::max());
    }

    uint32_t Send(uint32_t message, WPARAM wParam, LPARAM lParam = 0,
                  const TXT_OnscreenPointerRecord* pointer = nullptr)
    {
        uint32_t events = 0;
        uint8_t redraw = 0;
        TXTEDT_OnscreenEditingProc(m_state, m_window.DC(), message, wParam, lParam, pointer, &events, &redraw);
        return events;
    }

    void Key(uint32_t key, bool shift = false, bool control = false)
    {
        HostControl::SetKeyDown(VK_SHIFT, shift);
        HostControl::SetKeyDown(VK_CONTROL, control);
        Send(WM_KEYDOWN, key);
        Send(WM_KEYUP, key);
        HostControl::SetKeyDown(VK_SHIFT, false);
        HostControl::SetKeyDown(VK_CONTROL, false);
    }

    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

    /// The keyboard that writes the script, switched to as the user would, and the host told of it.
    void UseKeyboard(const Script& script)
    {
        if (script.keyboard == m_keyboard)
            return;
        HostControl::UserSettings settings = HostControl::GetUserSettings();
        settings.currentKeyboard = script.keyboard;
        HostControl::SetUserSettings(settings);
        Send(WM_INPUTLANGCHANGE, 0, script.languageId);
        m_keyboard = script.keyboard;
    }

    /// A point somewhere in one of the frames, as the host hands it on.
    TXT_OnscreenPointerRecord SomePoint(const TextImp& text)
    {
        const int32_t frame = Uniform(0, 1);
        const int32_t width = frame == 0 ? 2 * kColumnWidth + kGutter : kSecondFrameWidth;
        const int32_t height = frame == 0 ? kFirstFrameHeight : kSecondFrameHeight;
        return {.frame = text.Frame(frame).GetID(), .point = {Uniform(0, width), -Uniform(0, height)}};
    }

    /// What a step begins with: the selection in the text's terms, and its ends in the model's.
    struct Before
    {
        SELECTION selection;
        CharIndex start;
        CharIndex end;
        bool selected;
    };

    /// Does one random thing to the text through the editing window, and to the model what it should do.
    void RandomStep(TextImp& text)
    {
        const SELECTION& selection = text.GetStreamInfo().selection;
        const Before before{selection, ToModel(text, selection.GetSelectionStart()),
                            ToModel(text, selection.GetSelectionEnd()), !selection.IsSelectionEmpty()};
        m_selectionBefore = testing::PrintToString(selection.GetFixedSelectionPoint()) + " to " +
                            testing::PrintToString(selection.GetMovableSelectionPoint());
        m_edited = true;
        m_typed = false;
        m_checkpoints = {m_model};

        int pick = Uniform(0, kTotalWeight - 1);
        const auto chosen = std::ranges::find_if(kActions, [&](const Weighted& each) { return (pick -= each.weight) < 0; });
        switch (chosen->action) {
        case Action::Word: m_action = TypeWord(before); break;
        case Action::Character: m_action = TypeCharacter(before); break;
        case Action::Backspace: m_action = Backspace(before); break;
        case Action::Delete: m_action = Delete(text, before); break;
        case Action::Enter: m_action = Enter(before); break;
        case Action::LineBreak: m_action = LineBreak(text, before); break;
        case Action::Key: m_action = MoveByKey(false); break;
        case Action::ShiftKey: m_action = MoveByKey(true); break;
        case Action::Mouse: m_action = UseMouse(text); break;
        case Action::Attributes: m_action = ChangeAttributes(text); break;
        case Action::Undo: m_action = UndoOrRedo(text, true); break;
        case Action::Redo: m_action = UndoOrRedo(text, false); break;
        }
    }

    /// Typing over a selection first takes it away, which may be a record of its own.
    void EraseSelection(const Before& before)
    {
        if (!before.selected)
            return;
        m_model.Erase(before.start, before.end);
        Checkpoint();
    }

    /// A word, so that the text keeps enough lines for its frames.
    std::string TypeWord(const Before& before)
    {
        UseKeyboard(kScripts[0]);
        const std::u16string word = Words(Uniform(1, 3)) + u' ';
        m_typed = true;
        CharIndex at = before.start;
        for (const char16_t ch : word) {
            Send(WM_CHAR, ch);
            if (ch == word.front())
                EraseSelection(before);
            m_model.Insert(at, ch);
            ++at.character;
            if (ch != word.back())
                Checkpoint();
        }
        return "type \"" + BvnPlatform::ToUtf8(word) + '"';
    }

    std::string TypeCharacter(const Before& before)
    {
        const Script& script = kScripts[Uniform(0, std::size(kScripts) - 1)];
        const char16_t ch = script.letters[Uniform(0, script.letters.size() - 1)];
        UseKeyboard(script);
        m_typed = true;
        Send(WM_CHAR, ch);
        EraseSelection(before);
        m_model.Insert(before.start, ch);
        std::ostringstream action;
        action << "type U+" << std::hex << static_cast<int>(ch);
        return action.str();
    }

    std::string Backspace(const Before& before)
    {
        Key(VK_BACK);
        if (before.selected)
            m_model.Erase(before.start, before.end);
        else if (const CharIndex from = m_model.PreviousUnit(before.start); from != before.start)
            m_model.Erase(from, before.start);
        return "Backspace";
    }

    std::string Delete(const TextImp& text, const Before& before)
    {
        const auto joinsPrevious = [&](int32_t mark) {
            return JoinsCharacterBefore(text, {before.start.paragraph, mark});
        };
        const CharIndex to = before.selected ? before.end : m_model.NextStop(before.start, joinsPrevious);
        Key(VK_DELETE);
        if (to != before.start)
            m_model.Erase(before.start, to);
        return "Delete";
    }

    std::string Enter(const Before& before)
    {
        Send(WM_CHAR, kReturn);
        if (before.selected)
            m_model.Erase(before.start, before.end);
        m_model.Split(before.start);
        return "Enter";
    }

    /// Shift+Enter, which types a line break.
    std::string LineBreak(const TextImp& text, const Before& before)
    {
        const bool hadBullet = text._Paragraph(before.start.paragraph).HasBullet();
        HostControl::SetKeyDown(VK_SHIFT, true);
        Send(WM_CHAR, kReturn);
        HostControl::SetKeyDown(VK_SHIFT, false);
        EraseSelection(before);
        // A line break never starts a paragraph, though it may follow a bullet: a caret before a list item's bullet
        // takes none, also where a selection from there was deleted. A paragraph that a deletion joins to a list
        // item becomes one, with the caret after its new bullet.
        const bool gainedBullet = !hadBullet && text._Paragraph(before.start.paragraph).HasBullet();
        if (before.selection.GetSelectionStart().character > 0 || gainedBullet)
            m_model.Insert(before.start, kReturn);
        return "Shift+Enter";
    }

    /// Arrows, Home and End, some with Ctrl, which move the caret or, with Shift, the selection's end.
    std::string MoveByKey(bool shift)
    {
        m_edited = false;
        const bool control = Uniform(0, 4) == 0;
        constexpr uint32_t kKeys[] = {VK_LEFT, VK_RIGHT, VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_HOME, VK_END};
        const uint32_t key = kKeys[Uniform(0, std::size(kKeys) - 1)];
        Key(key, shift, control);
        return std::string(shift ? "Shift+" : "") + (control ? "Ctrl+" : "") + "key " + std::to_string(key);
    }

    /// A click, a Shift+click, a drag or a double click somewhere in the frames.
    std::string UseMouse(const TextImp& text)
    {
        m_edited = false;
        const TXT_OnscreenPointerRecord pointer = SomePoint(text);
        const int kind = Uniform(0, 3);
        std::ostringstream action;
        action << (const char*[]){"click", "Shift+click", "drag", "double click"}[kind] << " in frame "
               << static_cast<uint64_t>(pointer.frame) << " at (" << pointer.point.x << ", " << pointer.point.y << ")";
        HostControl::AdvanceClock(kClickInterval);
        if (kind == 3) {
            Send(WM_LBUTTONDBLCLK, 0, 0, &pointer);
            Send(WM_LBUTTONUP, 0, 0, &pointer);
            return action.str();
        }
        Send(WM_LBUTTONDOWN, kind == 1 ? MK_SHIFT : 0, 0, &pointer);
        if (kind != 2) {
            Send(WM_LBUTTONUP, 0, 0, &pointer);
            return action.str();
        }
        const TXT_OnscreenPointerRecord to = SomePoint(text);
        action << " to (" << to.point.x << ", " << to.point.y << ")";
        Send(WM_MOUSEMOVE, 0, 0, &to);
        Send(WM_LBUTTONUP, 0, 0, &to);
        return action.str();
    }

    /// A size or a weight for the selection, or for what is typed next at a caret, as the host's controls set them.
    std::string ChangeAttributes(TextImp& text)
    {
        TXT_Attributes record;
        std::string action;
        if (Uniform(0, 1) == 0) {
            const int32_t size = (const int32_t[]){9, 12, 16, 24}[Uniform(0, 3)] * kInch / 72;
            action = "size " + std::to_string(size);
            record.SetTypeSize(kEnglish, size);
            record.SetUseTypeSize(kEnglish, true);
        } else {
            const bool bold = Uniform(0, 1) == 0;
            action = bold ? "bold" : "regular";
            record.SetWeight(kEnglish, bold ? kWeightBold : kWeightNormal);
            record.SetUseWeight(kEnglish, true);
        }
        text.SetTextAttributes(record);
        text.FormatAndRender(m_window.DC(), false);
        return action;
    }

    /// Undoes or redoes the latest record; the text must then be what the record was made from.
    std::string UndoOrRedo(TextImp& text, bool undo)
    {
        m_edited = false;
        const std::string action = undo ? "undo" : "redo";
        std::vector<Candidates>& from = undo ? m_undo : m_redo;
        std::vector<Candidates>& to = undo ? m_redo : m_undo;
        UndoAPI::UNDOOPERATION operation = UndoAPI::UNDOOPERATION::None;
        UndoImp& engine = text.ImpUndo();
        const int32_t id = undo ? engine.LocalUndo(operation) : engine.LocalRedo(operation);
        if (from.empty()) {
            EXPECT_EQ(id, 0) << "there was nothing to " << action;
            return action;
        }
        EXPECT_NE(id, 0) << "operation " << static_cast<int>(operation);
        to.push_back({m_model});
        const Model now = ModelOf(text);
        const Candidates& wanted = from.back();
        const auto found = std::ranges::find(wanted, now.paragraphs, &Model::paragraphs);
        m_model = found != wanted.end() ? *found : wanted.front();
        from.pop_back();
        text.FormatAndRender(m_window.DC(), false);
        return action;
    }

    /// Where an edit may have begun a record of its own: while it deletes a selection, before it goes on.
    void Checkpoint() { m_checkpoints.push_back(m_model); }

    /// The records that the edit left, against those of the model; then the characters, the selection and the lines.
    void CheckAfterStep(TextImp& text)
    {
        UndoImp& undo = text.ImpUndo();
        const auto records = static_cast<size_t>(undo.NumLocalUndo(nullptr, 0, 0));
        if (m_edited) {
            ASSERT_GE(records, m_undo.size()) << "an edit took records away";
            size_t added = records - m_undo.size();
            // Typing may also give the new character the font that the character store chose for it, as an edit
            // of its own on top that changes no character.
            const bool fontChosen =
                m_typed && added > 0 && undo.GetOperationType(true) == UndoAPI::UNDOOPERATION::Font;
            if (fontChosen)
                --added;
            ASSERT_LE(added, m_checkpoints.size()) << "more records than the edit has parts";
            // Each part either began a record or joined the one before it. Where the counts do not tell which,
            // undoing may give back any of them.
            for (size_t i = 0; i < added; ++i)
                m_undo.push_back(added == m_checkpoints.size() ? Candidates{m_checkpoints[i]} : m_checkpoints);
            if (fontChosen)
                m_undo.push_back({m_model});
            // A new edit empties redo, also one that joins the latest record.
            if (undo.NumLocalRedo(nullptr, 0, 0) == 0)
                m_redo.clear();
        }
        ASSERT_EQ(records, m_undo.size());
        ASSERT_EQ(static_cast<size_t>(undo.NumLocalRedo(nullptr, 0, 0)), m_redo.size());

        ExpectModel(text, m_model);
        const SELECTION& selection = text.GetStreamInfo().selection;
        for (const CharIndex point : {selection.GetFixedSelectionPoint(), selection.GetMovableSelectionPoint()}) {
            ASSERT_GE(point.paragraph, 0);
            ASSERT_LT(point.paragraph, text.NumParagraphs());
            ASSERT_GE(point.character, 0);
            ASSERT_LE(point.character, text.NumCharacters(point.paragraph));
        }
        ExpectFullLayout(text);
    }

    static void ExpectModel(const TextImp& text, const Model& model)
    {
        const Model actual = ModelOf(text);
        ASSERT_EQ(actual.paragraphs.size(), model.paragraphs.size()) << "paragraphs";
        for (size_t index = 0; index < actual.paragraphs.size(); ++index)
            ASSERT_EQ(BvnPlatform::ToUtf8(actual.paragraphs[index]), BvnPlatform::ToUtf8(model.paragraphs[index]))
                << "paragraph " << index;
    }

    /// The lines that the edit left valid are those that a layout of the whole text gives, first with the characters
    /// as they are shaped, then shaped afresh. The text is laid out whole afterwards.
    static void ExpectFullLayout(TextImp& text)
    {
        const std::vector<LineLayout> lazy = ValidLines(text);
        text.SetRebreak(0, REBREAKTYPE::RebreakAll);
        ASSERT_TRUE(text.FormatFrame(text.NumFrames() - 1));
        const std::vector<LineLayout> full = ValidLines(text);
        ExpectPrefix(text, lazy, full, "laid out whole");
        text.ReformatAllText();
        ASSERT_TRUE(text.FormatFrame(text.NumFrames() - 1));
        ExpectPrefix(text, full, ValidLines(text), "shaped afresh");
    }

    static void ExpectPrefix(const TextImp& text, const std::vector<LineLayout>& lines,
                             const std::vector<LineLayout>& whole, const char* how)
    {
        const auto [differs, _] = std::ranges::mismatch(lines, whole);
        if (differs == lines.end())
            return;
        const auto at = static_cast<size_t>(differs - lines.begin());
        std::ostringstream around;
        for (size_t i = at > 2 ? at - 2 : 0; i < at + 3; ++i) {
            around << "line " << i << ": ";
            if (i < lines.size())
                around << lines[i];
            around << "  |  ";
            if (i < whole.size())
                around << whole[i];
            around << '\n';
        }
        FAIL() << lines.size() << " valid lines differ from the " << whole.size() << " " << how << " at line " << at
               << " (as they were | " << how << "):\n"
               << around.str() << "in:\n"
               << testing::PrintToString(ModelOf(text).paragraphs);
    }

    void UndoEverything(TextImp& text)
    {
        while (!m_undo.empty() && !HasFailure()) {
            UndoOrRedo(text, true);
            ExpectModel(text, m_model);
            ExpectFullLayout(text);
        }
        EXPECT_EQ(text.ImpUndo().NumLocalUndo(nullptr, 0, 0), 0);
    }

    /// Takes that many random steps from that seed, checking after each, and then undoes them all.
    void Run(uint32_t seed, int steps)
    {
        std::cout << "[   seed   ] QMKTXT_EDIT_SEED=" << seed << '\n';
        // Lists every step as it is taken.
        const bool trace = std::getenv("QMKTXT_EDIT_TRACE") != nullptr;
        m_random.seed(seed);

        TextImp& text = Story();
        BeginEditing(text);
        ASSERT_FALSE(HasFatalFailure());
        m_model = ModelOf(text);
        const Model first = m_model;

        for (int step = 1; step <= steps && !HasFailure(); ++step) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", step " << step);
            RandomStep(text);
            if (trace)
                std::cout << step << ": " << m_action << " from " << m_selectionBefore << '\n';
            SCOPED_TRACE(m_action);
            CheckAfterStep(text);
        }
        if (HasFailure())
            return;
        SCOPED_TRACE(testing::Message() << "seed " << seed << ", undoing everything");
        UndoEverything(text);
        EXPECT_EQ(ModelOf(text).paragraphs, first.paragraphs);
        EXPECT_GT(m_host.portsMade, 0) << "the edits were drawn";
    }

    /// How the story's two frames place their lines.
    struct
    {
        TXT_VJustify first = TXT_VJustify::Top;
        TXT_VJustify second = TXT_VJustify::Top;
    } m_justify;
    std::mt19937 m_random;
    Model m_model;
    /// What each undo record, and each redo record, gives back.
    std::vector<Candidates> m_undo;
    std::vector<Candidates> m_redo;
    std::vector<Model> m_checkpoints;
    bool m_edited = false;
    bool m_typed = false;
    std::string m_action;
    std::string m_selectionBefore;
    CGlbLang m_keyboard = kEnglish;

    /// The keyboards that the user switches between, given back when the test ends.
    HostControl::ScopedUserSettings m_keyboards{HostControl::UserSettings{
        .otherKeyboards = {kEnglish, kHebrew, kArabic, kJapanese}}};
    HostControl::PageBitmap m_window;
    std::shared_ptr<HostControl::TransientObjects> m_objects;
    HostControl::View m_view;
    /// Makes the ports that editing draws through and paints the paper behind what it erases.
    EditingHost m_host{*m_info};
    TXT_OnscreenEditRecord m_record;
    TXT_OnscreenEditStateData* m_state = nullptr;
};

TEST_F(RandomEdits, KeepTheCharactersTheLinesAndTheUndoHistoryRight)
{
    const char* seed = std::getenv("QMKTXT_EDIT_SEED");
    const char* steps = std::getenv("QMKTXT_EDIT_STEPS");
    Run(seed ? static_cast<uint32_t>(std::strtoul(seed, nullptr, 10)) : kDefaultSeed,
        steps ? std::atoi(steps) : kDefaultSteps);
}

// Lines of vertically justified frames move with their whole frame, which the editor lays out whole.
TEST_F(RandomEdits, KeepTheLinesOfVerticallyJustifiedFramesRight)
{
    m_justify = {.first = TXT_VJustify::Full, .second = TXT_VJustify::Bottom};
    Run(kDefaultSeed, kJustifiedSteps);
}

// This seed joins a paragraph to the list item after it, whose list settings it takes, in its 167th edit: every line
// of it is then broken again.
TEST_F(RandomEdits, AParagraphThatJoinsAListIsLaidOutAgainWhole)
{
    Run(41, 170);
}

} // namespace
