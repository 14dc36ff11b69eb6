// The style list's own block, in the form of any document version or in the oldest form, read into a list of its
// own as a host reads one. The loaded styles are then written back and applied to a text. The first byte chooses
// the form; fills and outlines stand in the bytes as the numbers of a few that the host keeps.

#include <BvnFOM/Fill.h>
#include <BvnFOM/Outline.h>
#include <QmkTxt/Attributes.h>
#include <QmkTxt/Style.h>
#include <QmkTxt/StyleList.h>
#include <Styles/StyleSheet.h>
#include <Windows/CodePages.h>

#include "core/TextImp.h"
#include "support/Engine.h"
#include "support/Samples.h"
#include "support/StyleStreamHost.h"
#include "support/Target.h"

using namespace fuzzing;

namespace {

// Paints are numbered from 1, so 1 to 3 have an entry in both maps, while 0 or 4 has none.
constexpr uint32_t kPaints = 3;

RecordedStyleStream WithPaints(std::span<const uint8_t> bytes)
{
    RecordedStyleStream stream{.bytes = Bytes(bytes.begin(), bytes.end()), .fills = {}, .outlines = {}};
    for (uint32_t number = 1; number <= kPaints; ++number) {
        // The red values are 80, 160 and 240, which fit in a byte; a fourth paint would give 320,
        // which the cast wraps to 64.
        const CLR_COLORSPEC colour = CLR_COLORSPEC::MakeRGB(static_cast<uint8_t>(80 * number), 0, 0);
        stream.fills.emplace(number, std::make_shared<const WFillHandle>(PLM_FILL::MakeUniform(colour)));
        stream.outlines.emplace(number,
                                std::make_shared<const WOutlineHandle>(PLM_OUTLINE::MakeSolid(100 * number, colour)));
    }
    return stream;
}

/// The oldest form when the choice is past the versions.
std::optional<WDocVersion> FormOf(size_t choice)
{
    // With five versions, choices 0 to 4 pick a version and 5 gives nothing, which callers take as
    // the oldest form.
    const std::span<const WDocVersion> versions = DocumentVersions();
    return choice < versions.size() ? std::optional(versions[choice]) : std::nullopt;
}

void Use(WStyleList& list, const std::optional<WDocVersion>& form)
{
    Styles::StyleSheet sheet;
    list.ConvertToNewStyles(sheet);
    list.SelectAllStyles(true);
    StyleStreamWriterHost writer;
    int total = 0;
    // The list goes out in the form it was read in. The result is not looked at, so the styles are
    // applied even after a failed write.
    if (form)
        list.Write32(writer.Context(), StyleStreamWriterHost::Write, &total, *form, CP_WESTERN);
    else
        list.WriteV6_32(writer.Context(), StyleStreamWriterHost::Write, &total);

    std::vector<WStyle*> named;
    list.GetArrayOfNamedStyles(named);
    std::vector<std::unique_ptr<TextImp>> texts = SampleTexts();
    for (WStyle* style : named) {
        const TXT_Attributes* attributes = style ? style->GetTextAttributes() : nullptr;
        // Every style goes onto the same range of the first text, one over the other, and the text
        // is formatted once after the last. Null entries and styles without text attributes are
        // passed over.
        if (attributes && !texts.empty())
            texts.front()->SetTextAttributes(*attributes, QmkTxt::CharRange{{0, 0}, {2, 0}});
    }
    if (!texts.empty())
        FormatDrawAndSave(*texts.front());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Engine();
    Input input({data, size});
    // The extra choice stands for the oldest form. It is drawn before Rest, so that the style
    // block starts after the choosing byte.
    const std::optional<WDocVersion> form = FormOf(input.Choice(DocumentVersions().size() + 1));
    WStyleList list;
    list.CreateDefaultStyles();
    StyleStreamReaderHost reader(WithPaints(input.Rest()));
    int total = 0;
    const int read = form ? list.Read32(reader.Context(), StyleStreamReaderHost::Read, &total, *form, CP_WESTERN)
                          : list.ReadV6_32(reader.Context(), StyleStreamReaderHost::Read, &total);
    list.FixLoadedStyles();
    // EndLoad gets 0 after a successful read and 1 after a failed one, the reverse of the read's
    // own result. A failed read does not end the run: the list is still fixed up and used as it
    // stands.
    list.EndLoad(read ? 0 : 1);
    Use(list, form);
    return 0;
}

std::vector<Bytes> FuzzSeeds()
{
    Engine();
    WStyleList list;
    list.CreateDefaultStyles();
    std::vector<std::unique_ptr<TextImp>> texts = SampleTexts();
    TXT_Attributes body;
    if (!texts.empty())
        texts.front()->GetTextAttributes(body, QmkTxt::CharRange{{1, 0}, {1, 4}});
    WParagraphTextStyle* named = new WParagraphTextStyle(&list, &body);
    list.Add(named);
    named->SetName(u"Body");
    list.AddUserDefinedStyle(named);
    list.SelectAllStyles(true);

    std::vector<Bytes> seeds;
    // The bound is inclusive, so that the last pass, one past the versions, makes the seed of the
    // oldest form.
    for (size_t choice = 0; choice <= DocumentVersions().size(); ++choice) {
        const std::optional<WDocVersion> form = FormOf(choice);
        StyleStreamWriterHost writer;
        int total = 0;
        const int written = form ? list.Write32(writer.Context(), StyleStreamWriterHost::Write, &total, *form,
                                                CP_WESTERN)
                                 : list.WriteV6_32(writer.Context(), StyleStreamWriterHost::Write, &total);
        // A form that cannot be written gives no seed; the others keep their numbers, because the
        // prefix is the choice and not the position in the result.
        if (!written)
            continue;
        // Only the recorded bytes are kept. When the seed is run, its paint numbers are looked up
        // among those from WithPaints.
        seeds.push_back(Prefixed(choice, writer.Recorded().bytes));
    }
    return seeds;
}
