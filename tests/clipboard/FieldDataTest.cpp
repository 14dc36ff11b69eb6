/*
 * Writes field records to bytes in memory and reads them back, checking the exact layout, the name
 * limits, cut input and equality. `Stream` supplies the callbacks for both directions and carries
 * the byte count, so a test can save, inspect or shorten the bytes, and load from the same object.
 */
#include <QmkTxt/FieldData.h>

#include <gmock/gmock.h>

#include <cstring>

namespace {

using NameForm = FieldData::NameForm;

// Saving appends to `bytes`; loading reads on from `position`, which is not moved back. To load
// the same bytes again, copy the stream before its first load, as the test with cut streams does.
struct Stream
{
    std::vector<uint8_t> bytes;
    size_t position = 0;
    int count = 0;

    bool Save(const FieldData& field, NameForm form = NameForm::Utf16)
    {
        const auto write = [](void* context, const void* block, int length, TEXTIO_BlockType) {
            std::vector<uint8_t>& all = static_cast<Stream*>(context)->bytes;
            const auto* first = static_cast<const uint8_t*>(block);
            all.insert(all.end(), first, first + length);
            return 1;
        };
        return field.SaveToIO(this, write, &count, form);
    }

    FieldData Load(NameForm form = NameForm::Utf16)
    {
        const auto read = [](void* context, void* block, int length, TEXTIO_BlockType) {
            Stream& stream = *static_cast<Stream*>(context);
            const auto size = static_cast<size_t>(length);
            // Compared with what is left rather than by adding to `position`, so a large length
            // cannot wrap. A short stream copies nothing and leaves the position where it was.
            if (size > stream.bytes.size() - stream.position)
                return 0;
            std::memcpy(block, stream.bytes.data() + stream.position, size);
            stream.position += size;
            return 1;
        };
        // Starts as an Edit record without a name, which the read has to replace. The result of
        // the read is dropped; callers ask the record whether it is valid.
        FieldData field(FieldTypes::Edit, nullptr);
        count = 0;
        field.ReadFromIO(this, read, &count, form);
        return field;
    }
};

// The constructor and `SetValue` get a bare pointer without a length, so the characters need a
// null at the end.
GlbString Terminated(std::u16string_view text)
{
    GlbString chars = CGlbChar::WStrToGlbStr(text);
    chars.push_back(GLBCHAR_NULL);
    return chars;
}

// The default value is there so that a save has something it must leave out.
FieldData Field(std::u16string_view name, std::u16string_view value = u"shown")
{
    FieldData field(FieldTypes::Placeholder, Terminated(name).data());
    field.SetValue(Terminated(value).data());
    return field;
}

TEST(FieldData, AStreamHoldsTypeAndNameButNoValue)
{
    Stream stream;
    ASSERT_TRUE(stream.Save(Field(u"a\U0001F600")));
    // Two bytes of type, 0x0190; two bytes of length, 3; then three UTF-16 units, low byte first:
    // one for the letter and two for the emoji. That makes 2 + 2 + 6 = 10 bytes, the count
    // expected below.
    EXPECT_THAT(stream.bytes, testing::ElementsAre(0x90, 1, 3, 0, 'a', 0, 0x3D, 0xD8, 0x00, 0xDE));
    EXPECT_EQ(stream.count, 10);

    const FieldData loaded = stream.Load();
    EXPECT_TRUE(loaded.IsValid());
    EXPECT_EQ(stream.count, 10);
    EXPECT_EQ(loaded.GetType(), FieldTypes::Placeholder);
    EXPECT_EQ(loaded.GetName(), CGlbChar::WStrToGlbStr(u"a\U0001F600"));
    EXPECT_FALSE(loaded.GetValue());
}

TEST(FieldData, AFieldWithoutANameTakesFourBytes)
{
    Stream stream;
    ASSERT_TRUE(stream.Save(FieldData(FieldTypes{7}, nullptr)));
    // Type 7, then length 0. Loading such a record gives no name at all rather than an empty one.
    EXPECT_THAT(stream.bytes, testing::ElementsAre(7, 0, 0, 0));
    const FieldData loaded = stream.Load();
    EXPECT_TRUE(loaded.IsValid());
    EXPECT_FALSE(loaded.GetName());
}

TEST(FieldData, OldStreamsSpellTheNameInTheSystemCodePage)
{
    Stream stream;
    ASSERT_TRUE(stream.Save(Field(u"\u20AC"), NameForm::Legacy));
    // The euro sign is the one byte 80 in the Windows Western code page, where UTF-16 would give
    // AC 20. The caller names the form on loading too.
    EXPECT_THAT(stream.bytes, testing::ElementsAre(0x90, 1, 1, 0, 0x80, 0));
    EXPECT_EQ(stream.Load(NameForm::Legacy).GetName(), CGlbChar::WStrToGlbStr(u"\u20AC"));
}

TEST(FieldData, RefusesToWriteWhatCannotBeReadBack)
{
    // 65533 letters and two units for the emoji make 65535, the most that a 16-bit length can say;
    // one more letter is refused. Loaded, the name counts 65534 because the emoji is a single
    // character there.
    std::u16string name(65533, u'x');
    name += u"\U0001F600";
    Stream stream;
    EXPECT_FALSE(stream.Save(FieldData()));
    EXPECT_FALSE(stream.Save(Field(name + u"x")));
    EXPECT_TRUE(stream.bytes.empty());
    ASSERT_TRUE(stream.Save(Field(name)));
    EXPECT_EQ(stream.Load().GetName()->size(), 65534u);
}

TEST(FieldData, ACutStreamLeavesTheRecordInvalid)
{
    Stream whole;
    whole.Save(Field(u"ab"));
    // The whole record takes 2 + 2 + 4 = 8 bytes, so the cuts run from 0 to 7 and fall inside the
    // type, the length and the name.
    for (size_t size = 0; size < whole.bytes.size(); ++size) {
        Stream cut = whole;
        cut.bytes.resize(size);
        FieldData loaded = cut.Load();
        EXPECT_FALSE(loaded.IsValid()) << size;
        EXPECT_FALSE(loaded.SetValue(nullptr));
    }
}

TEST(FieldData, OnlyRecordsWithNameAndValueAreEqual)
{
    FieldData field = Field(u"date");
    EXPECT_TRUE(SameFieldData(field, FieldData(field)));
    EXPECT_FALSE(SameFieldData(field, Field(u"time")));
    EXPECT_FALSE(SameFieldData(field, Field(u"date", u"other")));

    // An empty value is reported as not set, and it also removes the old one. Without a value the
    // record does not even equal itself.
    EXPECT_FALSE(field.SetValue(&GLBCHAR_NULL));
    EXPECT_FALSE(field.GetValue());
    EXPECT_FALSE(SameFieldData(field, field));
    EXPECT_TRUE(field.SetValue(nullptr));
}

} // namespace
