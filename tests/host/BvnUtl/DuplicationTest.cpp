/*
 * Checks that a duplication context copies object graphs with sharing and cycles intact. The
 * context maps a source to its copy; an owner asks it for its part, and the part asks it for its
 * owner and next part, so a copy must be in the map before its own links are followed. Mappings
 * can also be set by hand, removed, or kept in a copy of the context.
 */
#include <BvnUtl/Duplication.h>

#include <gtest/gtest.h>

namespace {

using BvnUtl::DuplicationContext;
using BvnUtl::IDuplicationContext;

struct Owner;

/// Shared between owners, and points back at one of them.
struct Part : BvnUtl::Duplicatable
{
    std::shared_ptr<IDuplicatable> DuplicatePtr(IDuplicationContext* context) const override
    {
        return MapAndCopyTo(std::make_shared<Part>(), context);
    }
    void CopyTo(IDuplicatable& target, IDuplicationContext* context) const override;

    Owner* owner = nullptr;
    std::weak_ptr<Part> next;
};

// A polymorphic first base, so on the usual ABIs the Duplicatable part of an Owner has another
// address than the Owner, and mappings have to convert pointers rather than reuse their bits.
struct OtherBase
{
    virtual ~OtherBase() = default;
};

struct Owner : OtherBase, BvnUtl::Duplicatable
{
    Owner* Duplicate(IDuplicationContext* context) const override
    {
        auto* copy = new Owner;
        // Has to come before the part is duplicated: the part looks up this owner, and without the
        // mapping would duplicate it again, without end.
        context->MapInstance(this, copy);
        copy->part = context->FindOrDuplicateMappedPtrInstance(part);
        return copy;
    }

    std::shared_ptr<Part> part;
};

void Part::CopyTo(IDuplicatable& target, IDuplicationContext* context) const
{
    auto& copy = static_cast<Part&>(target);
    copy.owner = context->FindOrDuplicateMappedInstance(owner);
    copy.next = context->FindOrDuplicateMappedPtrInstance(next.lock());
}

TEST(Duplication, CopiesCyclesAndKeepsSharing)
{
    Owner first, second;
    first.part = second.part = std::make_shared<Part>();
    first.part->owner = &first;
    first.part->next = first.part;

    DuplicationContext context;
    const std::unique_ptr<Owner> firstCopy(context.FindOrDuplicateMappedInstance(&first));
    const std::unique_ptr<Owner> secondCopy(context.FindOrDuplicateMappedInstance(&second));

    EXPECT_NE(firstCopy->part, first.part);
    EXPECT_EQ(firstCopy->part, secondCopy->part);
    EXPECT_EQ(firstCopy->part->owner, firstCopy.get());
    EXPECT_EQ(firstCopy->part->next.lock(), firstCopy->part);
    EXPECT_EQ(context.FindOrDuplicateMappedInstance(&first), firstCopy.get());
    EXPECT_EQ(context.FindMappedInstance(first.part.get()), firstCopy->part.get());
}

TEST(Duplication, AnOwnerMappedBeforehandTakesTheCopies)
{
    Owner source, destination;
    Part part;
    part.owner = &source;

    DuplicationContext context;
    context.MapInstance(&source, &destination);
    const std::shared_ptr<Part> copy = context.FindOrDuplicateMappedPtrInstance(&part);
    EXPECT_EQ(copy->owner, &destination);
    EXPECT_EQ(copy->next.lock(), nullptr);

    // The copy has a map of its own, so the unmapping below does not reach it.
    const DuplicationContext earlier = context;
    context.UnmapInstance(&source);
    EXPECT_EQ(context.FindMappedInstance(&source), nullptr);
    EXPECT_EQ(earlier.FindMappedInstance(&source), &destination);
}

TEST(Duplication, ACopyMadeByDuplicateCanBeShared)
{
    const Owner source;
    DuplicationContext context;
    const auto copy = source.DuplicatePtr(&context);
    context.MapInstance(&source, copy.get());
    EXPECT_EQ(context.FindMappedPtrInstance(&source), copy);
}

} // namespace
