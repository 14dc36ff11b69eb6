/*
 * Checks what a duplication context tells the objects being copied: which text replaces the
 * source, which style sheet applies, which options are on, and which shared record and paint to
 * use. SourceText plays the text being copied and Piece an object inside it. The context calls
 * Piece::Duplicate, which asks the context back for its mapped pointers. Copies of a context are
 * tested too, since they must answer with the same instances.
 */
#include <QmkTxt/DuplicationContext.h>

#include <BvnFOM/FOMStyleSheet.h>
#include <BvnFOM/Fill.h>
#include <BvnFOM/Outline.h>

#include <gtest/gtest.h>

namespace {

using namespace QmkTxt;

struct SourceText : IDuplicationSource
{
    TextHome GetHome() const override { return {.styleSheet = &sheet}; }
    std::shared_ptr<SHAREDDATA> DuplicateSharedData(IDuplicationContext&) const override
    {
        if (!hasParagraphs)
            return nullptr;
        // The context never looks into the record, so any storage stands for one.
        auto record = std::reinterpret_pointer_cast<SHAREDDATA>(std::make_shared<std::max_align_t>());
        // Held weakly, so the stub does not keep the record alive and expired() tells whether
        // anyone else does.
        lastRecord = record;
        return record;
    }

    bool hasParagraphs = true;
    // Mutable because the const GetHome hands out a non-const pointer to it.
    mutable BvnFOM::FOMStyleSheet sheet;
    mutable std::weak_ptr<SHAREDDATA> lastRecord;
};

/// Sees the context as a paragraph does: through the host's interface.
struct Piece : IBase
{
    // The cast comes before the allocation and throws std::bad_cast for a host context of another
    // kind, so nothing leaks then. The caller takes over the new object.
    Piece* Duplicate(BvnUtl::IDuplicationContext* hostContext) const override
    {
        const IDuplicationContext& context = IDuplicationContext::From(hostContext);
        auto* copy = new Piece;
        copy->text = context.FindMappedInstance(text);
        copy->sheet = context.GetDestinationStyleSheet();
        return copy;
    }

    SourceText* text = nullptr;
    BvnFOM::FOMStyleSheet* sheet = nullptr;
};

// The destination has a sheet of its own, yet the copy gets the source's, so no sheet is crossed.
// A copied context returns the very same Piece, not a second one.
TEST(TextDuplication, CopiesGoToTheDestinationInTheSourcesSheet)
{
    SourceText source, destination;
    Piece piece;
    piece.text = &source;

    DuplicationContext context(source, &destination);
    const std::shared_ptr<Piece> copy = context.FindOrDuplicateMappedPtrInstance(&piece);
    EXPECT_EQ(copy->text, &destination);
    EXPECT_EQ(copy->sheet, &source.sheet);
    EXPECT_FALSE(context.CrossesStyleSheets());
    EXPECT_EQ(DuplicationContext(context).FindOrDuplicateMappedPtrInstance(&piece), copy);

    // Assignment must drop the earlier mappings as well. Otherwise the Piece made before would
    // come back, still pointing at the destination.
    context = DuplicationContext(source, nullptr);
    EXPECT_EQ(context.FindOrDuplicateMappedPtrInstance(&piece)->text, nullptr);

    BvnUtl::DuplicationContext plain;
    EXPECT_THROW(piece.Duplicate(&plain), std::bad_cast);
}

TEST(TextDuplication, EachOptionStandsAloneAndOnlyOneMeansYes)
{
    // The order of the answers must match the order of the options passed below, as both are
    // compared by position. The record is compared with nullptr so that all five elements are
    // bool.
    const auto answers = [](const DuplicationOptions& options) {
        const SourceText source;
        const DuplicationContext context(source, nullptr, options);
        return std::vector{context.GetPreserveFittedTextInfo(), context.GetSharedDataForNewParagraphs() != nullptr,
                           context.GetNoCharsForBackupForNewParagraphs(),
                           context.GetShouldDuplicateLevelForNewParagraphs(),
                           context.GetOnlyDuplicateLevelListIndirectly()};
    };
    for (size_t chosen = 0; chosen < 5; ++chosen) {
        // The value 2 is nonzero but not 1, so an option tested merely for being nonzero would
        // fail. With chosen = 1 the values are 2, 1, 2, 2, 2 and only the second answer may be
        // true.
        int values[] = {2, 2, 2, 2, 2};
        values[chosen] = 1;
        std::vector<bool> expected(5);
        expected[chosen] = true;
        EXPECT_EQ(answers({EPreserveFittedTextInfo{values[0]}, ECopySharedDataContents{values[1]},
                           ENoCharsForBackup{values[2]}, EDuplicateParagraphLevel{values[3]},
                           EOnlyDuplicateLevelListIndirectly{values[4]}}),
                  expected);
    }
}

TEST(TextDuplication, TheCopiedSharedRecordCanOutliveTheContext)
{
    const DuplicationOptions options{.copySharedDataContents = ECopySharedDataContents::Yes};
    SourceText source;
    std::shared_ptr<SHAREDDATA> kept;
    {
        const DuplicationContext context(source, nullptr, options);
        kept = context.GetCopiedSharedData();
        // The copied context must share the record already made; duplicating again would give
        // another address.
        EXPECT_EQ(DuplicationContext(context).GetSharedDataForNewParagraphs(), kept.get());
    }
    // The context is gone by now, so only "kept" can be holding the record.
    EXPECT_FALSE(source.lastRecord.expired());

    // The option is still on, but a source without a record to give leads to null.
    source.hasParagraphs = false;
    EXPECT_EQ(DuplicationContext(source, nullptr, options).GetSharedDataForNewParagraphs(), nullptr);
}

TEST(TextDuplication, HandlesFollowTheMappedPaint)
{
    const WFillHandle fill(FILLGetDefaultUniformFill(true)), otherFill;
    const WOutlineHandle outline(OUTGetDefaultOutline(true)), otherOutline;
    DuplicationContext context(TextHome{});
    EXPECT_EQ(context.DuplicateFillHandle(nullptr), nullptr);
    EXPECT_TRUE(context.DuplicateFillHandle(&fill)->SameContentsAs(fill));
    EXPECT_TRUE(context.DuplicateOutlineHandle(&outline)->SharesOutlineWith(outline));

    // The mapping is made between the paints inside the handles, and after the same handles were
    // already duplicated once. Later calls must follow it and not repeat the earlier answer.
    context.MapFills(fill.GetFill(), otherFill.GetFill());
    context.MapOutlines(outline.GetOutline(), otherOutline.GetOutline());
    EXPECT_TRUE(context.DuplicateFillHandle(&fill)->SameContentsAs(otherFill));
    EXPECT_TRUE(context.DuplicateOutlineHandle(&outline)->SharesOutlineWith(otherOutline));
}

} // namespace
