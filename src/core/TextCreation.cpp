/*
 * Builds, copies and destroys text objects. The CreateTEXT functions hand their arguments to one
 * template, which constructs a TextImp and passes ownership to the caller only when the object
 * reports success. The private constructor allocates the parts that texts share in common, and
 * each public constructor delegates to it, directly or through another, before adding its own
 * state. The private one leaves m_formatter null, so a public constructor has to set it, by
 * UseFormatter or by duplicating the source's. Copying runs through a duplication context that
 * maps source objects to their copies.
 */
#include <BavinCmn/Doc.h>
#include <BvnInternationalization/Keyboard.h>
#include <BvnInternationalization/Locale.h>

#include "clipboard/ClipBoardImp.h"
#include "clipboard/FieldImp.h"
#include "clipboard/ImportImp.h"
#include "core/LevelList.h"
#include "core/Paragraph.h"
#include "core/ParagraphArray.h"
#include "core/TextImp.h"
#include "core/TextInfo.h"
#include "edit/CharacterNodes.h"
#include "edit/UndoImp.h"
#include "format/Formatter.h"
#include "format/LineArray.h"
#include "format/fitpath/FitToPathImp.h"
#include "render/RasterImp.h"

using namespace QmkTxt;

namespace {

// A null style and a style without a paragraph substyle both fall back to the host's default
// direction.
bool DirectionOf(const Styles::Style* style)
{
    const Styles::Style* paragraph = style ? style->GetSubstyle(ParagraphStyleCategoryName, true) : nullptr;
    return paragraph ? GetValue(*paragraph, Paragraph_RTL) : BavIsDefaultRTLText();
}

// The unique_ptr destroys a text that failed to initialize, and the caller then gets null.
// Otherwise release() makes the caller the owner.
template <typename... Arguments>
Text* Create(Arguments&&... arguments)
{
    auto text = std::make_unique<TextImp>(std::forward<Arguments>(arguments)...);
    return text->SuccessfullyInitialized() ? text.release() : nullptr;
}

} // namespace

// Members are built in the order the class declares them, not the order listed here. The parts
// receive a text that is still under construction.
TextImp::TextImp(TEXTINFO& info, BvnFOM::FOMStyleSheet* sheet)
    : m_info(&info),
      m_styleSheet(sheet),
      m_shared(std::make_shared<SHAREDDATA>()),
      m_stream(std::make_unique<STREAMINFO>()),
      m_levelLists(std::make_unique<LEVELLISTARRAY>(this)),
      m_paragraphs(std::make_unique<PARAGRAPHARRAY>(this)),
      m_lines(std::make_unique<LINEARRAY>(this)),
      m_clipBoard(std::make_unique<ClipBoardImp>(*this)),
      m_field(std::make_unique<FieldImp>(*this)),
      m_import(std::make_unique<ImportImp>(*this)),
      m_fitToPath(std::make_unique<FitToPathImp>(*this)),
      m_raster(std::make_unique<RasterImp>(*this)),
      m_undo(std::make_unique<UndoImp>(*this))
{
    m_stream->insertAttributes.PinFEProhibitedRules(&m_shared->farEastRules);
    ClearRenderedRectCache();
    m_background.Init(info.initData);
}

TextImp::TextImp(TEXTINFO& info, BvnFOM::FOMStyleSheet* sheet, bool artistic, std::optional<bool> rightToLeft)
    : TextImp(info, sheet)
{
    m_shared->artistic = artistic;
    m_rightToLeft = rightToLeft.value_or(BavIsDefaultRTLText());
    const IBavinCmn_Doc* document = GetDocument();
    // A text without a document gets the Version18 formatter.
    UseFormatter(document ? EFormatterID{document->GetTextFormatterID()} : EFormatterID::Version18);
}

// With options.rightToLeft unset and a style whose Paragraph_RTL is true, DirectionOf gives true,
// m_rightToLeft becomes true, and the first paragraph starts right-to-left. An explicit option
// overrides the style.
TextImp::TextImp(TEXTINFO& info, const FRAMEDATA& frame, BvnFOM::FOMStyleSheet* sheet, const Styles::Style* style,
                 const NewTextOptions& options)
    : TextImp(info, sheet, options.artistic, options.rightToLeft.value_or(DirectionOf(style)))
{
    m_shared->wraps = options.wraps;
    m_shared->sameLanguageCategories = options.sameLanguageCategories;

    // The caller's frame is const, so the insertion works on a local copy.
    FRAMEDATA record(frame);
    m_frames.BasicInsert(0, record);

    const CGlbLang language = options.language.IsNULL() ? DetermineDefaultLang() : options.language;
    m_paragraphs->InsertAt(0, std::make_unique<PARAGRAPH>(
                                  *this, language, NewParagraphOptions{.style = style, .rightToLeft = m_rightToLeft}));

    SetLanguageOfInsertAttributes(language);
    if (options.openIme && language.IsFarEast())
        BavSetIMEOpenStatus(true);
}

TextImp::TextImp(const TextImp& source, QmkTxt::IDuplicationContext& context)
    : TextImp(*context.GetDestinationTextInfo(), context.GetDestinationStyleSheet())
{
    // Registered before the parts are copied, so that a lookup of the source during the steps
    // below can find this text.
    context.MapInstance(&source, this);
    m_formatter.reset(source.m_formatter->Duplicate(&context));
    m_rightToLeft = source.m_rightToLeft;
    m_raster->CopyFrom(*source.m_raster);
    // Filled in place rather than replaced, because the insert attributes were given the address
    // of farEastRules inside this record.
    m_shared->CopyFrom(*source.m_shared, context);
    // Must follow CopyFrom: the copy starts outside any edit, even when the source is being
    // edited.
    m_shared->editMode = EditMode::None;

    m_frames.Copy(source.m_frames, context);
    m_frames.SetRenderOverflowed(source.m_frames.IsRenderOverflowed());
    m_paragraphs->AppendDuplicates(*source.m_paragraphs, context);
    // Reuses a copy that the context already holds for the source's lists, and duplicates them
    // only otherwise. The lists made by the delegated constructor are dropped.
    m_levelLists.reset(context.FindOrDuplicateMappedInstance(source.m_levelLists.get()));
    m_lines->AssignFrom(*source.m_lines, this, context);
    BroadcastSharedData();

    m_stream->lastValidLine = source.m_stream->lastValidLine;
    m_stream->lastRedrawVisible = source.m_stream->lastRedrawVisible;
    m_stream->outlineBoxValid = source.m_stream->outlineBoxValid;
    m_stream->outlineBox = source.m_stream->outlineBox;
    m_stream->selection = source.m_stream->selection;

    TXT_StreamData options;
    source.GetStreamData(options);
    SetStreamData(options);
}

// Dereferences m_info, so the TEXTINFO must outlive its texts.
TextImp::~TextImp()
{
    // A text that goes before its load ends takes no part in the end of the load.
    std::erase(m_info->loadedTexts, this);
}

// The caller owns the result. Unlike Create, this does not check SuccessfullyInitialized.
TextImp* TextImp::Duplicate(BvnUtl::IDuplicationContext* context) const
{
    return new TextImp(*this, QmkTxt::IDuplicationContext::From(context));
}

TextHome TextImp::GetHome() const
{
    return {m_info, m_info->styleList, m_styleSheet};
}

// Copies the record that the first paragraph refers to, and gives null for a text without
// paragraphs.
std::shared_ptr<SHAREDDATA> TextImp::DuplicateSharedData(QmkTxt::IDuplicationContext& context) const
{
    if (NumParagraphs() == 0)
        return nullptr;
    auto copy = std::make_shared<SHAREDDATA>();
    copy->CopyFrom(_Paragraph(0).GetSharedData(), context);
    return copy;
}

// Leaves rightToLeft, openIme and language at their defaults, so the style or host decides the
// direction and the input method is not opened.
Text* CreateTEXT(TEXTINFO* info, const FRAMEDATA* frame, BvnFOM::FOMStyleSheet* sheet, const Styles::Style* style,
                 const TXT_CreateOptions& options)
{
    return info && frame ? Create(*info, *frame, sheet, style, NewTextOptions{options}) : nullptr;
}

// Adds no frame or paragraph of its own, and takes the host's default direction.
Text* CreateTEXT(TEXTINFO* info, BvnFOM::FOMStyleSheet* sheet, bool artistic)
{
    return info ? Create(*info, sheet, artistic) : nullptr;
}

Text* CreateTEXT(const Text& source, QmkTxt::IDuplicationContext& context)
{
    return Create(TextImp::From(source), context);
}

Text* CreateTEXT(const Text& source, bool preserveFittedTextInfo)
{
    DuplicationContext context(source, nullptr,
                               {.preserveFittedTextInfo = EPreserveFittedTextInfo{preserveFittedTextInfo},
                                .duplicateParagraphLevel = EDuplicateParagraphLevel::Yes});
    return CreateTEXT(source, context);
}
