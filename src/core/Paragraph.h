#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include <QmkTxt/Attributes.h>
#include <QmkTxt/BlockIO.h>
#include <QmkTxt/EditMode.h>
#include <QmkTxt/EditingUnits.h>
#include <QmkTxt/FittedText.h>
#include <QmkTxt/Paragraph.h>
#include <QmkTxt/TextGeometry.h>
#include <QmkTxt/TextQueries.h>

#include "chars/CharacterArray.h"
#include "core/LevelList.h"
#include "language/CustomHyphenMode.h"
#include "language/TypeAssistChars.h"
#include "language/TypeAssistMode.h"

class LoadedStylesets;
class SPELLASSIST_CONTEXT;
class SavedStylesets;
class TextImp;
class TextStreamReader;
class TextStreamWriter;
class UndoImp;
class WStyle;
struct SHAREDDATA;
struct TEXTINFO;
struct TEXTSCRATCH;
struct UDIPort;

/// The characters from `start` up to but not including `end`.
struct CharInterval
{
    int32_t start = QmkTxt::kNoIndex;
    int32_t end = QmkTxt::kNoIndex;

    friend bool operator==(const CharInterval&, const CharInterval&) = default;
};

struct NewParagraphOptions
{
    std::u16string_view initialText;
    /// Null means the default style for the kind of text.
    const Styles::Style* style = nullptr;
    /// Whether right-to-left text is enabled. When unset, the host decides.
    std::optional<bool> rightToLeft;
    bool buildLegacyStyle = true;
};

/// Where the stream constructor reads a paragraph record from: the 16-bit form for stream version -1.
struct ParagraphStreamSource
{
    TextStreamReader& in;
    int streamVersion = 0;
    QmkTxt::TextReadMetaData meta;
    /// The code page that text of older versions is taken to be in.
    unsigned loaderOption = 0;
    /// An empty one when the text has none.
    const Styles::StyleSheet& sheet;
    /// What the paragraphs before in the same record read, where they are read one after another.
    LoadedStylesets* stylesets = nullptr;
};

enum class DropCapMode
{
    FollowStyle,
    Off,
};

/// The characters that a change of character attributes reaches: the selected ones, or the one at the index.
struct CharacterTarget
{
    bool selected = true;
    int32_t index = 0;
};

/// A tab stop with its place among the paragraph's.
struct TabStop : TXT_Tab
{
    int32_t index = 0;
};

/// Whether an edit shapes the characters around it at once, or leaves the paragraph unshaped.
enum class Reshape
{
    Later,
    Now,
};

struct SplitOptions
{
    /// Unlike the Enter key, which drops line breaks at the split and takes an empty item out of its list.
    bool asItStands = false;
    /// A paragraph made after the end of a list item is an item too.
    bool continueList = true;
};

struct WordOptions
{
    /// The word takes in the spaces and formatting codes that follow it.
    bool extendOverTrailing = false;
    /// A space that is part of a field separates nothing.
    bool keepFieldsApart = false;
};

/// A word with the spaces and codes after it, which leaves fields whole: the word that the caret and the pointer
/// step and select by.
inline constexpr WordOptions kWordWithTrailing{.extendOverTrailing = true, .keepFieldsApart = true};

enum class WordDirection
{
    Backward,
    Forward,
};

/// A move of characters by their nodes, while it lasts.
struct NodeMove
{
    bool moving = false;
    bool horizontalOnly = false;
    POINT offset;
};

/// One paragraph. Its members are grouped by the folder that defines them.
///
/// Character 0 may be the bullet or the drop cap, and the paragraph keeps that in step with its style.
class PARAGRAPH final : public QmkTxt::IParagraph
{
public:
    using SimpleCharRange = QmkTxt::SimpleCharRange;

    // ---- core/: making and copying

    /// With the text's engine state, shared record and style sheet. It has no bullet until an array takes it in.
    PARAGRAPH(TextImp& text, CGlbLang language, const NewParagraphOptions& options = {});
    /// The copy has the source's text until an array takes it in.
    PARAGRAPH(const PARAGRAPH& source, QmkTxt::IDuplicationContext& context);
    PARAGRAPH(const PARAGRAPH&) = delete;
    PARAGRAPH& operator=(const PARAGRAPH&) = delete;
    ~PARAGRAPH() override;

    PARAGRAPH* Duplicate(BvnUtl::IDuplicationContext* context) const override;
    /// False for a copy that was made without its characters.
    bool HasBackupCharacters() const { return !m_backupOnly; }

    // ---- core/: where it belongs

    const QmkTxt::IText& GetText() const override;
    TextImp& _GetText() const { return m_text ? *m_text : ThrowNoText(); }
    bool HasText() const { return m_text != nullptr; }
    void SetText(TextImp* text) { m_text = text; }
    /// Of a paragraph that is not in its text: -1, or std::runtime_error when it must be.
    int32_t Index(bool mustExist = true) const;

    SHAREDDATA& GetSharedData() const { return *m_shared; }
    /// For its characters too.
    void SetSharedData(SHAREDDATA& shared);
    BvnFOM::FOMStyleSheet* GetStyleSheet() const { return m_styleSheet; }
    void SetStyleSheet(BvnFOM::FOMStyleSheet* sheet) { m_styleSheet = sheet; }

    TEXTSCRATCH& GetScratch() const { return *m_scratch; }
    TEXTINFO& GetTextInfo() const;
    bool IsTextInfoInitialised() const;
    SPELLASSIST_CONTEXT* GetSpellAssistContext() const;
    /// The fewest characters that a wrapped line holds.
    int32_t GetStartUpValue() const;

    // ---- core/: the characters

    CHARACTERARRAY& Characters() { return m_chars; }
    const CHARACTERARRAY& Characters() const { return m_chars; }
    int32_t NumCharacters() const override { return m_chars.GetCount(); }
    bool IsEmpty() const { return NumCharacters() == 0; }
    bool HasCharacter(int32_t index) const { return index >= 0 && index < NumCharacters(); }
    CHARACTER& GetCharacter(int32_t index) const override { return m_chars.GetAt(index); }

    /// These take any index.
    std::optional<CGlbChar> GetGlbCharAt(int32_t index) const;
    bool IsCReturnAt(int32_t index) const;
    bool IsSymbolFont(int32_t index) const;

    void GetChars(std::vector<CGlbChar>& chars, int32_t first = 0, int32_t last = QmkTxt::kNoIndex) const override;
    /// What GetChars gives, as far as there is room. Answers how many.
    int32_t CopyTextChars(std::span<CGlbChar> out) const;
    bool ForEachCharacter(const CharacterVisitor& visit, int32_t first = 0,
                          int32_t end = QmkTxt::kNoIndex) const override;
    bool ForEachCharacterStyle(const CharacterStyleVisitor& visit, bool rebuildPaint) override;

    int32_t CountMarkedChars() const;
    /// Graphics count, and formatting codes that show nothing do not.
    int32_t CountMarkedPrintableChars(bool withSpaces) const;
    int32_t CountWords() const;
    /// Readies it to hold a whole artistic text: it loses its drop cap, its bullet and its tabs. Always true.
    bool PrepareForArtisticText();
    /// Whether a second word follows the first, leading blanks aside.
    bool HasSeveralWords() const;
    /// Keeps all but the last word, or all but the last character of a word that stands alone, and leaves the copy,
    /// a copy of this paragraph, with what this one gave up. `position`, which may be null, receives where that
    /// stood on the paragraph's last line. False for an empty paragraph.
    bool SplitAtLastWord(PARAGRAPH& copy, POINT* position);
    void UnmarkBulletOrDropCap();
    /// A selection that goes on into a later paragraph ends one past this one's end.
    CharInterval GetSelectedRange() const;

    // ---- core/: attributes

    const TXT_Attributes& GetAttributes() const override { return m_attributes; }
    TXT_Attributes& GetAttributes() override { return m_attributes; }
    const Styles::Style& GetParagraphStyle() const override { return m_attributes.GetParagraphStyle(); }
    const Styles::Style& GetStyleset() const override { return m_attributes.GetStyleset(); }
    Styles::Style& GetStyleset() override { return m_attributes.MutableStyleset(); }
    void UpdateStyleCache() override;

    /// The first stop beyond the position, or a plain one at it. `ownTabs` passes over the shared attributes.
    TabStop GetTab(int32_t position, bool ownTabs = false) const;

    /// Null until built.
    WStyle* GetLegacyStyle() const { return m_legacyStyle.get(); }
    /// Takes a use of the new style, which may be null, and gives back that of the old handle, which it answers.
    std::unique_ptr<WStyle> ExchangeLegacyStyle(std::unique_ptr<WStyle> style);
    /// `fromDefault` derives it from the style list's default instead of the paragraph's last.
    void RebuildLegacyStyle(bool fromDefault = false);

    FitToPathAPI::FitTxtScaleData& GetFitTxtScaleData() { return m_fitScale; }
    const FitToPathAPI::FitTxtScaleData& GetFitTxtScaleData() const { return m_fitScale; }
    /// Fills `out` from character `first` on, if there are records, and answers how many characters that covers.
    int32_t GetFittedKernInfo(std::span<FitToPathAPI::FittedTextKernInfo> out, int32_t first = 0) const;

    // ---- core/: direction

    /// Whether right-to-left text is enabled. Without it, all of these are false or do nothing.
    bool IsDefaultRTL() const { return m_chars.IsRTLEnabled(); }
    bool IsRTL() const;
    bool IsFirstCharRTL() const { return IsDefaultRTL() && IsCharRTL(0); }
    /// For a caret position: the keyboard answers where there is no character to ask.
    bool IsRTLCharAt(int32_t index) const;
    void SetParaRTL(bool rightToLeft);

    /// The character's own flag; false outside the paragraph.
    bool IsCharRTL(int32_t index) const { return HasCharacter(index) && GetCharacter(index).IsRTL(); }

    // ---- core/: the list and the bullet

    QmkTxt::LEVEL* Level() const override { return m_level.get(); }
    /// An entry that numbered it so far leaves its list, which keeps its numbers.
    void SetLevel(std::shared_ptr<QmkTxt::LEVEL> level);
    void RemoveFromLevelList();
    int32_t GetLevelIndent() const override;
    bool HasBullet() const { return !IsEmpty() && GetCharacter(0).IsBullet(); }
    bool GetBulletHanging() const;

    // ---- core/: the drop cap

    bool HasDropCap() const { return !IsEmpty() && GetCharacter(0).IsDropCap(); }
    bool GetDropCapHangingIndent() const;
    /// How many lines the drop cap reaches down, as the text's shared attributes or else the paragraph's say.
    int32_t GetLinesToDrop() const;
    /// Also the index of the first character after it.
    int32_t GetDropCapCharCount() const;
    /// -1 without a drop cap or lines.
    int32_t GetLastDropCapLine() const;
    /// True when the paragraph has a drop cap afterwards, or had one before.
    bool UpdateDropCapChar(DropCapMode mode = DropCapMode::FollowStyle);
    /// As that, for streams that keep the drop cap's size and shifts in its character. A new drop cap leaves the size
    /// it had in `savedSize`, and one that was there already gets that size back, or its neighbour's for 0.
    bool ApplyDropCapAttributes(DropCapMode mode, int32_t& savedSize);

    // ---- core/: shaping and measuring

    /// Every run has been shaped since the last change.
    bool IsShaped() const { return m_shaped; }
    void SetShaped(bool shaped) { m_shaped = shaped; }
    /// Shapes the runs that overlap the range, to the end for a negative `last`. False without a text.
    bool ShapeRange(int32_t first, int32_t last);
    bool ShapeAllRuns();
    bool ValidateFonts();

    /// The largest from `first` up to but not including `end`, or to the end for -1. The drop cap is left out.
    int32_t GetCharTypeSize(int32_t first = 0, int32_t end = QmkTxt::kNoIndex) const;
    /// These shape the paragraph when it needs it.
    AscentDescent GetMaxAscentDescent(int32_t first, int32_t last, bool withDropCap);
    AscentDescent GetCharAscentDescent(int32_t index) { return GetMaxAscentDescent(index, index, true); }

    // ---- core/: its lines

    bool GetLineRange(QmkTxt::LineRange& lines) const override;
    int32_t GetLastLaidOutChar() const override;
    void GetRunRanges(std::vector<QmkTxt::CharRange>& ranges) const override;
    /// 0 when the paragraph is empty or has no lines.
    int32_t GetFirstLineY() const;
    /// What the first character takes up as a drop cap in the first line.
    RECT GetFirstLineRect(bool toLineEdge) const;
    /// True too without lines.
    bool IsInRectangularFrame() const;

    // ---- attributes/: merging and style upkeep

    /// Changes the paragraph's own attributes, not its characters'. `clearFirst` empties its character defaults.
    void MergeAttributes(const TXT_Attributes& record, bool clearFirst = false);
    /// Takes from the characters what the paragraph says anyway, and gives the paragraph what most of them say.
    void UpdateCharacterStyleCache();
    /// That, then TidyCharInfos.
    void CleanupCharacterStyles(bool trim);
    /// Merges and compacts the style table if it has changed, or has free entries to `trim`.
    void TidyCharInfos(bool trim);
    /// Derives anew all that is cached from the styles.
    void RebuildStyles();
    bool HasStyleDependency(Styles::StyleSpan styles) const;
    bool HasStyleParentalDependency() const;

    // ---- attributes/: reading

    /// True when every character is then marked; see MarkCharsInRange.
    bool MarkAllChars(EditMode mode) { return MarkCharsInRange(0, NumCharacters(), mode); }
    void SelectMarkedChars();
    /// Of its cluster's glyphs; 0 without a character or a cluster.
    int32_t GetCharClusterWidth(int32_t index) const;
    /// The index is moved into the paragraph.
    void GetAttributesAtChar(TXT_Attributes& result, int32_t index, bool withParagraph, bool withKernOffsets) const;
    /// Whether what stands there reads as the paragraph's own record, in the language of its end: so it is when the
    /// paragraph is empty, and at its bullet or drop cap. The index is moved into the paragraph.
    bool ShowsParagraphLookAt(int32_t index) const;
    /// What the marked characters have in common, with the paragraph's values. Their selection flags are used up.
    void GatherAttributes(TXT_Attributes& result);
    /// The language at a caret position; nothing for one outside the paragraph, though 0 always has one.
    std::optional<CGlbLang> GetLanguageAt(int32_t index) const;
    /// The index is moved into the paragraph; an empty one answers its own font for its language.
    int GetTypeNumAt(int32_t index) const;

    // ---- attributes/: setting

    /// Switches its East-Asian fonts to their vertical or horizontal forms.
    void SetFarEastFontsVertical(bool vertical);
    /// Takes the attributes of the text that it replaces, but keeps its own font where that one cannot write the
    /// paragraph's language, and its East-Asian fonts in their orientation. False when a character could not take them.
    bool ReplaceWithLanguageFont(const TXT_Attributes& replaced);
    /// When the record changes the spacing method, gives it the paragraph's vertical spacings in the new unit.
    void ConvertSpacingForMethod(TXT_Attributes& record) const;
    /// When the record sets a direction, gives it the tabs and the justification that go with that.
    void MirrorTabsAndJustification(TXT_Attributes& record);
    /// Takes the paragraph values that the record uses, and none of its character values.
    void SetParagraphAttributes(const TXT_Attributes& record);
    /// Gives the marked characters, or one character, the character values that the record uses. A marked bullet
    /// takes them through its list level instead. False when a character could not take them or shaping failed; what
    /// was changed stays changed.
    bool SetCharacterAttributes(const TXT_Attributes& record, CharacterTarget target = {},
                                Reshape reshape = Reshape::Now, int fallbackFont = 0);
    /// Gives a character the random alternate that the font showing it suggests. True when the character has no
    /// cluster with a font, which leaves nothing to choose from; else whether it took the alternate.
    bool SetRandomAlternate(int32_t index, Reshape reshape = Reshape::Now);
    /// All that the record uses, for a paragraph that holds no text yet. The characters keep fonts that suit them.
    void ApplyTextAttributes(const TXT_Attributes& record);
    /// Gives the record the indents that a list item has, or leaves once it is no item.
    void AdjustListIndents(TXT_Attributes& record) const;
    /// The kerning of one character, for a range kerning in percent. Takes any index.
    bool SetRangeKern(int32_t index, int32_t percent);
    /// Whether the first character is a bullet or a drop cap, and marked.
    bool IsLeadCharMarked() const;
    /// Offers the sizes of the marked characters for changing, and the paragraph's own when all are marked.
    bool EnumerateAndModifyTypeSizes(void* context, TypeSizeCallback callback);
    /// Brings the list settings in step with the text and the record, which may be null, and hands them on to the
    /// other paragraphs of the list. True when the bullet changed.
    bool SyncLevelListStyle(const TXT_Attributes* record, bool allowMultiColor);
    /// True when the bullet was added, refreshed or removed.
    bool UpdateBulletCharacter(bool suppress = false);

    // ---- format/

    // ---- format/fitpath/

    // ---- render/

    /// Writes the characters first to last, inclusive, as one paragraph of a logical stream, with their fitted-text
    /// shifts when asked. 1 when the port took all of it.
    int RenderLogicalContent(UDIPort* port, int32_t first, int32_t last, bool withShifts);

    // ---- edit/: inserting, deleting, joining and splitting

    /// Answers where the character now stands, which is never before a bullet; -1 when the paragraph is full, and for
    /// a bullet unless it is the only character.
    int32_t InsertChar(int32_t index, const CharInsertion& insertion, Reshape reshape = Reshape::Now);

    /// While nodes are edited, the marks copy the node selection. True when every character is then marked.
    bool MarkCharsInRange(int32_t first, int32_t last, EditMode mode = EditMode::None);
    void ClearCharMarks();
    void DeleteMarkedChars(Reshape reshape);
    /// From `first` up to but not including `end`. No character is marked afterwards.
    void DeleteChars(int32_t first, int32_t end);

    /// The other, which is about to go, loses its bullet and drop cap. False unless all was taken and shaped.
    bool AppendParagraph(PARAGRAPH& other);
    /// Moves the characters from the index on to a new paragraph, which the caller puts into the text after this one.
    std::unique_ptr<PARAGRAPH> Split(int32_t index, SplitOptions options = {});
    /// Checks the spelling of the words that wait for it, now that no caret is in them.
    void CheckWordsLeftBehind();

    /// Offers a marked bullet and the marked characters' fills and outlines to the host, and with `apply` takes the
    /// replacements. False when the host stopped.
    bool DoSpecialFillOutlFn(bool apply, FillOutlineCallback onPaint, void* context, GraphicFileCallback onGraphic,
                             bool useEffective);

    // ---- edit/: words, sentences and the caret

    /// Of the word at the position or, in a gap, before it. Invalid in an empty paragraph.
    SimpleCharRange GetWordBounds(int32_t position, WordOptions options = {}) const;
    /// Either end of `word` may be -1.
    std::optional<SimpleCharRange> GetAdjacentWord(SimpleCharRange word, WordDirection direction,
                                                   bool extendOverTrailing = false) const;
    /// The last character of the word before the word at the position: what GetAdjacentWord answers backward from
    /// GetWordBounds(position), without walking the word before to its start.
    std::optional<int32_t> LastOfWordBefore(int32_t position) const;
    /// What GetWordBounds(position) answers, cut short at the character from which it looks for the word's end: the
    /// word's start is found without walking to its end.
    SimpleCharRange GetWordStartBounds(int32_t position) const;
    /// With the spaces that follow. Both -1 in an empty paragraph.
    CharInterval GetSentenceBounds(int32_t position) const;
    /// A step of the caret inside the paragraph, by character, word or sentence. False where it cannot go on, and for
    /// other units. `singleStep` ignores caret stops.
    bool StepCaret(int32_t& position, MOVEMENTTYPE type, bool singleStep) const;

    // ---- edit/: characters edited by their nodes

    /// Ends a drag of its marked characters by their nodes. With `commit` each marked character's shift grows by the
    /// paragraph's move offset; without, each is shown where its shifts place it again. The paragraph stops moving.
    /// False when a character could not take its new shift.
    bool ApplyCharacterMove(bool commit);

    // ---- edit/: updating the screen

    /// Whether a line of it cannot be erased and drawn again on its own: characters are shifted, rotated or fitted.
    bool HasShiftedOrRotatedChars() const;

    // ---- edit/: finding and changing

    /// How a string compares with the characters at a position.
    enum class MatchResult
    {
        Match = 0,
        NoMatch = 1,
        /// The string does not fit before the limit, or the match cannot be judged: nothing further on matches.
        NoRoom = 2,
    };
    /// The string at the position, up to but not including `limit`; a match gives `found`.
    MatchResult MatchAt(std::span<const CGlbChar> text, bool matchCase, bool wholeWord, int32_t position,
                        int32_t limit, CharInterval& found) const;
    /// Whether the characters from `start` up to `end` stand as a word of their own. Nothing for a bad range.
    std::optional<bool> IsWholeWordMatch(int32_t start, int32_t end) const;
    /// Replaces the characters from `start` up to `end` by the string, each new one with the look of the one it
    /// replaces. Without a language the replaced characters keep theirs. A bullet is never replaced. Answers where
    /// the string now stands, as far as the paragraph took it.
    CharInterval ReplaceChars(int32_t start, int32_t end, std::span<const CGlbChar> text, bool keepCase,
                              CGlbLang language);
    /// Whether the paragraph and its characters from `range.first` to `range.last`, both included, have the
    /// attributes that the record uses; the range narrows to the characters that have them.
    bool MatchesParagraphAttributes(const TXT_Attributes& record, SimpleCharRange& range) const;
    /// Of the marked characters, or, with `extendToWords`, of the words they are in. The bullet keeps its case.
    bool ChangeCase(TEXTCASE mode, bool extendToWords);

    /// How AdjustKern moves the kerning of each character.
    struct KernChange
    {
        /// Without it, one step up or down.
        bool useAmount = false;
        bool increase = false;
        /// In percent of a space, or, `relativeToSize`, a length that each character's space width turns into one.
        int32_t amount = 0;
        bool relativeToSize = false;
    };
    /// Of the characters from `first` to `last`, both included and moved into the paragraph. Always true.
    bool AdjustKern(int32_t first, int32_t last, const KernChange& change);
    /// Stretches or squeezes one kind of spacing: by `factor` where the spacing is relative and `additive` is
    /// false, else by `amount`, a length. Horizontal amounts become relative to the first character's space width.
    bool ChangeSpacing(SPACINGTYPE type, double factor, int32_t amount, bool additive);

    NodeMove& GetNodeMove() { return m_nodeMove; }
    const NodeMove& GetNodeMove() const { return m_nodeMove; }

    // ---- language/

    /// Narrows a word to what spell checking sees. False when nothing of it can be checked.
    bool TrimWordRange(SimpleCharRange& word) const;
    /// Finishes the word that ends at the position. True when that changed the text.
    bool TypeAndSpellAssist(int32_t position);
    /// Corrects the word before the position. Answers where the character at the position stands afterwards. `undo`
    /// and `changed` may be null.
    int32_t ApplyTypeAssist(int32_t position, UndoImp* undo, int32_t paragraphIndex, bool force, bool* changed,
                            TypeAssistMode mode);
    /// Checks the spelling of the word at the position; a word that holds the caret stays pending. False without a
    /// speller, or for a language that is not checked. Any output may be null.
    bool SpellCheckWord(int32_t position, int32_t caret, bool* changed, int32_t* firstChanged, int32_t* wordEnd);
    /// After a load: each word that holds an ignored character joins the ignore list, and all of it is ignored.
    void CollectIgnoredWords();
    /// Puts the user's own optional hyphens into the words before the position, or into the one word there. Answers
    /// the position after what it looked at.
    int32_t ApplyCustomHyphens(int32_t position, CustomHyphenMode mode);
    /// True when the word at the position was handled, hyphenated or not in the user's list; false for no word or one
    /// with punctuation inside. *next is where to go on.
    bool ApplyCustomHyphensToWord(int32_t position, int32_t* next);
    /// Puts the user's optional hyphens into the words of the range again. False when it stopped early.
    bool ReApplyCustomOptionalHyphens(int32_t from, int32_t to);

    // Spelling of this paragraph's words.

    /// True when the word was there already, ignoring case, or was added.
    bool AddWordToIgnoreList(const CGlbChar* word);
    bool IsInIgnoreList(const CGlbChar* word) const;
    /// The word around the position as spell checking sees it, in the text's scratch buffer until the next call. Null
    /// when there is no word to check there.
    const CGlbChar* GetWordForSpelling(int32_t position);
    /// Checks the words that wait for it. True when a mark changed; *first and *last give the characters redrawn.
    bool SpellAssistOnIdle(bool recheckAll, int32_t caret, int32_t* first, int32_t* last);
    /// Whether a character may still wait for spell checking. Only a check of the whole paragraph clears it, so a
    /// paragraph without it has nothing for the idle pass to do. It lives in memory only.
    bool IsSpellingWaiting() const { return m_spellingWaiting; }
    void NoteSpellingWaiting() { m_spellingWaiting = true; }

    // Corrections while typing, of the word before the position. Each records its own undo when `undo` is given, and
    // `changed` may be null.

    /// What type assist sees in the character; all false for a negative position.
    TypeAssistCharClass ClassifyTypeAssistChar(int32_t position) const;
    /// Moves both ends inward past what spell checking and type assist ignore. False, with nothing moved, for a start
    /// below 0 or after the end.
    bool TrimWordRange(int32_t* start, int32_t* end, bool skipSpaces) const;
    void CorrectTwoInitialCapitals(int32_t position, UndoImp* undo, int32_t paragraphIndex, bool* changed);
    void CapitalizeFirstLetter(int32_t position, UndoImp* undo, int32_t paragraphIndex, bool* changed);
    void CapitalizeDayName(int32_t position, UndoImp* undo, int32_t paragraphIndex, bool* changed);
    /// Answers where the character at the position stands afterwards.
    int32_t ApplySmartQuotes(int32_t position, UndoImp* undo, int32_t paragraphIndex);
    /// Replaces the word, or the two words, by the user's rule. Answers where the character at the position stands
    /// afterwards.
    int32_t ReplaceTypedWord(int32_t position, UndoImp* undo, int32_t paragraphIndex, bool* changed);
    /// Makes a hot link of the address before the position.
    void ApplyAutoHyperlink(int32_t position, UndoImp* undo, int32_t paragraphIndex, bool* changed,
                            TypeAssistMode mode);
    /// Of the characters first to last.
    AddressKind ClassifyAddress(int32_t first, int32_t last) const;

    // ---- clipboard/

    /// Gives the characters at those places their fitted-text shifts.
    void SetFittedTextKernInfo(std::span<const std::pair<int32_t, FitToPathAPI::FittedTextKernInfo>> records);

    // ---- persist/

    /// Reads its record; ReadSucceeded tells how that went.
    PARAGRAPH(TextImp& text, CGlbLang language, const ParagraphStreamSource& source);
    bool ReadSucceeded() const { return m_readSucceeded; }
    int Read32(const QmkTxt::TextReadMetaData& meta, TextStreamReader& in, int streamVersion, unsigned loaderOption,
               const Styles::StyleSheet& sheet, LoadedStylesets* stylesets = nullptr);
    int Read16(TextStreamReader& in, unsigned loaderOption);
    /// Older streams keep the drop cap as an ordinary character that carries its size and shifts: this makes it a
    /// drop cap again and gives those back to the paragraph.
    void RestoreStoredDropCap();
    /// The legacy style is that of the paragraph in the text, which a copy that is saved in its place lacks.
    /// `stylesets` holds what the paragraphs before in the same record wrote.
    int Write32(TextStreamWriter& out, int streamVersion, const Styles::StyleSheet& sheet, const WStyle* legacyStyle,
                SavedStylesets* stylesets = nullptr);

    /// The transform that artistic text keeps from a path it is no longer fitted to says nothing.
    bool AreFakeFittedParamsDefault() const;

    /// The id of the legacy style that a record stored, until the load resolves it; apart from the style itself.
    std::optional<uint32_t> GetStoredStyleId() const { return m_storedStyleId; }
    void SetStoredStyleId(std::optional<uint32_t> id) { m_storedStyleId = id; }

private:
    friend class PARAGRAPHARRAY;

    [[noreturn]] static TextImp& ThrowNoText();
    /// This, after telling the context, which must know it before the characters are copied.
    PARAGRAPH& MappedAsCopyOf(const PARAGRAPH& source, QmkTxt::IDuplicationContext& context);

    TextImp* m_text;
    TEXTSCRATCH* m_scratch;
    SHAREDDATA* m_shared;
    BvnFOM::FOMStyleSheet* m_styleSheet;
    TXT_Attributes m_attributes;
    CHARACTERARRAY m_chars;
    std::shared_ptr<QmkTxt::LEVEL> m_level;
    std::unique_ptr<WStyle> m_legacyStyle;
    FitToPathAPI::FitTxtScaleData m_fitScale;
    NodeMove m_nodeMove;
    /// Where its array last saw it.
    mutable int32_t m_indexHint = 0;
    bool m_shaped = false;
    bool m_backupOnly = false;
    /// New characters wait for spell checking, and so does a new or copied paragraph.
    bool m_spellingWaiting = true;

    // persist/
    bool m_readSucceeded = false;
    std::optional<uint32_t> m_storedStyleId;
};
