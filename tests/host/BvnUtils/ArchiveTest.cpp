#include <BvnFOM/Fill.h>
#include <BvnFOM/Outline.h>
#include <BvnUtils/Archive.h>
#include <BvnUtils/Stream.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

/// A value and the objects below it, which it writes and reads through archives of its own.
class Node : public ArchiveObject
{
public:
    static inline int s_live = 0;

    explicit Node(uint32_t value = 0) : value(value) { ++s_live; }
    ~Node() override { ++deleted, --s_live; }

    std::u16string_view getClassName() const override { return u"Node"; }

    void WriteTo(AbstractFileStream& stream) const override
    {
        const uint8_t bytes[] = {static_cast<uint8_t>(value), 0, 0, 0, static_cast<uint8_t>(children.size())};
        stream.Write(bytes);
        ArchiveCreator archive(stream);
        for (const Node* child : children)
            archive.WriteObject(child);
    }

    void ReadFrom(AbstractFileStream& stream) override;

    uint32_t value;
    std::vector<Node*> children;
    static inline int deleted = 0;
};

class Factory : public ArchiveObjectFactory
{
public:
    ArchiveObject* CreateObject(std::u16string_view name) override
    {
        return name == u"Node" ? new Node : nullptr;
    }
};

void Node::ReadFrom(AbstractFileStream& stream)
{
    uint8_t bytes[5] = {};
    if (stream.Read(bytes) != sizeof bytes)
        return stream.ClearGood();
    value = bytes[0];
    ArchiveCreator archive(stream);
    Factory factory;
    for (int i = 0; i < bytes[4] && stream.IsGood(); ++i)
        children.push_back(dynamic_cast<Node*>(archive.ReadObject(factory)));
}

Bytes Written(const std::vector<const ArchiveObject*>& objects)
{
    Bytes bytes;
    const BvnUtils::Stream stream = BvnUtils::MemStream::Create(bytes);
    ArchiveCreator archive(*stream);
    for (const ArchiveObject* object : objects)
        EXPECT_TRUE(archive.WriteObject(object));
    EXPECT_TRUE(stream->IsGood());
    return bytes;
}

/// Deletes what a read made, each object once.
void DeleteTree(Node* node, std::vector<Node*>& seen)
{
    if (!node || std::ranges::find(seen, node) != seen.end())
        return;
    seen.push_back(node);
    for (Node* child : node->children)
        DeleteTree(child, seen);
    delete node;
}

} // namespace

TEST(Archives, StoreAnObjectWithItsClassNameAndLength)
{
    const Node node(7);
    const Bytes expected = {1, 4, 0, 'N', 0, 'o', 0, 'd', 0, 'e', 0, 5, 0, 0, 0, 7, 0, 0, 0, 0, // the node
                            0,                                                                 // none
                            2, 0, 0, 0, 0};                                                    // the node again
    EXPECT_EQ(Written({&node, nullptr, &node}), expected);
}

TEST(Archives, GiveBackTheSameObjectForEachReference)
{
    Node shared(3);
    Node first(1), second(2);
    first.children = {&shared, nullptr};
    second.children = {&shared, &first};
    const Bytes bytes = Written({&second});

    const BvnUtils::Stream stream = BvnUtils::MemStream::Open(bytes);
    Factory factory;
    ArchiveCreator archive(*stream);
    auto* read = dynamic_cast<Node*>(archive.ReadObject(factory));
    ASSERT_NE(read, nullptr);
    ASSERT_TRUE(stream->IsGood());
    EXPECT_EQ(stream->GetPosition(), bytes.size());
    ASSERT_EQ(read->children.size(), 2u);
    Node* readFirst = read->children[1];
    ASSERT_NE(readFirst, nullptr);
    EXPECT_EQ(read->value, 2u);
    EXPECT_EQ(readFirst->value, 1u);
    EXPECT_EQ(readFirst->children[0], read->children[0]) << "one object for both references";
    EXPECT_EQ(readFirst->children[1], nullptr);
    std::vector<Node*> seen;
    DeleteTree(read, seen);
    EXPECT_EQ(seen.size(), 3u);
}

TEST(Archives, EndCutAndForgedRecordsPromptly)
{
    Node leaf(5), middle(4);
    middle.children = {&leaf, &leaf};
    const Bytes whole = Written({&middle});
    const int live = Node::s_live;
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        const Bytes bytes(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(cut));
        const BvnUtils::Stream stream = BvnUtils::MemStream::Open(bytes);
        Factory factory;
        ArchiveCreator archive(*stream);
        std::vector<Node*> seen;
        DeleteTree(dynamic_cast<Node*>(archive.ReadObject(factory)), seen);
        EXPECT_FALSE(stream->IsGood()) << cut;
    }
    EXPECT_EQ(Node::s_live, live);

    const Bytes forged[] = {
        {7},                                         // no such tag
        {2, 0, 0, 0, 0},                             // a reference to nothing read
        {1, 0, 0, 0, 0, 0, 0},                       // an empty class name
        {1, 1, 0, 'N', 0, 0xFF, 0xFF, 0xFF, 0xFF},   // a length past the end
        // A node whose child refers to the node itself, which is still being read.
        {1, 4, 0, 'N', 0, 'o', 0, 'd', 0, 'e', 0, 10, 0, 0, 0, 1, 0, 0, 0, 1, 2, 0, 0, 0, 0},
    };
    for (const Bytes& bytes : forged) {
        const BvnUtils::Stream stream = BvnUtils::MemStream::Open(bytes);
        Factory factory;
        ArchiveCreator archive(*stream);
        std::vector<Node*> seen;
        DeleteTree(dynamic_cast<Node*>(archive.ReadObject(factory)), seen);
        EXPECT_FALSE(stream->IsGood()) << bytes.size();
        EXPECT_LE(seen.size(), 1u) << "no cycle was made";
    }
    EXPECT_EQ(Node::s_live, live);
}

TEST(Archives, RefuseCyclesAndRunawayNesting)
{
    Node loop(1);
    loop.children = {&loop};
    Bytes bytes;
    const BvnUtils::Stream stream = BvnUtils::MemStream::Create(bytes);
    EXPECT_FALSE(ArchiveCreator(*stream).WriteObject(&loop));
    EXPECT_FALSE(stream->IsGood());

    // A chain deeper than an archive allows fails at the limit, on writing and on reading what a writer would make.
    std::vector<std::unique_ptr<Node>> chain;
    for (int i = 0; i < ArchiveCreator::kMaxDepth + 1; ++i) {
        chain.push_back(std::make_unique<Node>(i));
        if (i > 0)
            chain[i - 1]->children = {chain[i].get()};
    }
    Bytes deep;
    const BvnUtils::Stream deepStream = BvnUtils::MemStream::Create(deep);
    EXPECT_FALSE(ArchiveCreator(*deepStream).WriteObject(chain.front().get()));
    EXPECT_FALSE(deepStream->IsGood());

    chain.pop_back();
    chain.back()->children.clear();
    Bytes allowed;
    const BvnUtils::Stream allowedStream = BvnUtils::MemStream::Create(allowed);
    EXPECT_TRUE(ArchiveCreator(*allowedStream).WriteObject(chain.front().get()));
    const BvnUtils::Stream reading = BvnUtils::MemStream::Open(allowed);
    Factory factory;
    std::vector<Node*> seen;
    DeleteTree(dynamic_cast<Node*>(ArchiveCreator(*reading).ReadObject(factory)), seen);
    EXPECT_TRUE(reading->IsGood());
    EXPECT_EQ(seen.size(), static_cast<size_t>(ArchiveCreator::kMaxDepth));
}

TEST(Archives, SkipObjectsThatNoFactoryMakes)
{
    const Node node(9);
    const Bytes bytes = Written({&node, &node});
    const BvnUtils::Stream stream = BvnUtils::MemStream::Open(bytes);
    ArchiveCreator archive(*stream);
    // A creator of another class makes nothing, and leaves the stream at the next record.
    EXPECT_EQ(archive.ReadObject([]() -> ArchiveObject* { return new WFillHandle; }), nullptr);
    EXPECT_FALSE(stream->IsGood());
    EXPECT_EQ(stream->GetPosition(), 20u);
    // The object was never made, so the reference to it finds nothing.
    Factory factory;
    EXPECT_EQ(archive.ReadObject(factory), nullptr);
}

TEST(Archives, ForgetObjectsThatAreGone)
{
    const Node node(9);
    const Bytes bytes = Written({&node, &node});
    const BvnUtils::Stream stream = BvnUtils::MemStream::Open(bytes);
    ArchiveCreator archive(*stream);
    Factory factory;
    delete archive.ReadObject(factory);
    EXPECT_EQ(archive.ReadObject(factory), nullptr) << "a reference to a deleted object";
    EXPECT_FALSE(stream->IsGood());
}

TEST(Archives, KeepFillsAndOutlines)
{
    PLM_FILL fountain{.type = PlmFillType::Fountain,
                      .color = CLR_COLORSPEC::MakeRGB(255, 128, 0),
                      .endColor = CLR_COLORSPEC::MakeCMYK(10, 20, 30, 40),
                      .overprint = true};
    fountain.fountain = {.angle = 4500000, .absolute = true, .start = {1.5, -2}, .end = {3, 4.25}};
    fountain.tile = {.flags = PlmTile::kFitsObject, .width = 100, .height = 200, .offsetX = -3, .offsetY = 4};
    fountain.boundingRect = {1, 2, 3, 4};
    MATRIX placement;
    placement.tx = 10.5;
    placement.yy = -1;
    const WFillHandle fill(std::make_shared<const WRefCountFill>(fountain), placement);
    PLM_OUTLINE solid = PLM_OUTLINE::MakeSolid(2540, CLR_COLORSPEC::MakeRGB(1, 2, 3));
    solid.alignment = PlmOutlineAlignment::Outside;
    solid.behindFill = true;
    const WOutlineHandle outline(solid);

    const Bytes bytes = Written({&fill, &outline});
    const BvnUtils::Stream stream = BvnUtils::MemStream::Open(bytes);
    ArchiveCreator archive(*stream);
    const std::unique_ptr<ArchiveObject> readFill(archive.ReadObject([]() -> ArchiveObject* { return new WFillHandle; }));
    const std::unique_ptr<ArchiveObject> readOutline(
        archive.ReadObject([]() -> ArchiveObject* { return new WOutlineHandle; }));
    ASSERT_TRUE(stream->IsGood());
    auto* fillBack = dynamic_cast<WFillHandle*>(readFill.get());
    auto* outlineBack = dynamic_cast<WOutlineHandle*>(readOutline.get());
    ASSERT_TRUE(fillBack && outlineBack);
    EXPECT_EQ(*fillBack->GetPLMFill(), fountain);
    EXPECT_EQ(fillBack->GetTransform(), placement);
    EXPECT_EQ(*outlineBack->GetPLMOutline(), solid);

    // A record with a fill type that does not exist is no fill.
    Bytes forged = Written({&fill});
    forged[4 + 2 * 11 + 4] = 0x63;
    const BvnUtils::Stream forgedStream = BvnUtils::MemStream::Open(forged);
    const std::unique_ptr<ArchiveObject> broken(
        ArchiveCreator(*forgedStream).ReadObject([]() -> ArchiveObject* { return new WFillHandle; }));
    EXPECT_FALSE(forgedStream->IsGood());
    EXPECT_EQ(dynamic_cast<WFillHandle&>(*broken).GetPLMType(), PlmFillType::None);
}
