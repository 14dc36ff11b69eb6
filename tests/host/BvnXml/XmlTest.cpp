/*
 * Checks the XML wrapper: finding elements by attribute, editing and saving, refusing damaged
 * input, and the quote pairs in the shipped replacement file. A lookup that finds nothing gives a
 * null node, which takes no children, and a missing attribute gives the caller's default or no
 * value.
 */
#include <BvnConfig/Folders.h>
#include <BvnUtils/SystemIO.h>
#include <BvnXml/Xml.h>
#include <control/Folders.h>

#include <gtest/gtest.h>

namespace {

TEST(Xml, FindsElementsByExactAttributeValuesWhateverTheyHold)
{
    WXmlDoc document;
    ASSERT_TRUE(document.LoadXml(u"<list><word replace=\"a' or '1'='1\" with=\"x\"/><word replace=\"Teh\"/>"
                                 u"<word replace=\"teh\" with=\" \"/></list>"));
    const WXmlNode root = document.GetRoot();
    EXPECT_EQ(root.GetName(), u"list");
    // The value holds quotes and an "or", which would change the meaning of a query built by
    // pasting it in. It has to be compared as plain text.
    EXPECT_EQ(root.FindChild(u"word", u"replace", u"a' or '1'='1").GetAttribute(u"with"), u"x");
    // A value that merely begins with the text is no match.
    EXPECT_TRUE(root.FindChild(u"word", u"replace", u"a").IsNull());
    // Case counts, and a value of white space alone is kept.
    EXPECT_EQ(root.FindChild(u"word", u"replace", u"teh").GetAttribute(u"with"), u" ");
    EXPECT_EQ(root.GetChildren(u"word").GetCount(), 3u);
}

TEST(Xml, EditsAndSavesWhatItReadsBack)
{
    const HostControl::TemporaryFolder folder;
    const BvnPlatform::BvnStringT path = folder.PathOf(u"settings.xml");
    {
        WXmlDoc document;
        ASSERT_TRUE(document.LoadXml(u"<root/>"));
        const WXmlNode language = document.GetRoot().AppendChild(u"language");
        language.SetAttribute(u"langID", u"FRC");
        // The no-break space, U+00A0, has to come back from the file as it was.
        language.AppendChild(u"DoubleQuote").SetAttribute(u"close", u"\u00A0\u00BB");
        document.GetRoot().SetBoolAttribute(u"AutoHyperLink", false);
        const WXmlNode spare = document.GetRoot().AppendChild(u"spare");
        EXPECT_TRUE(document.GetRoot().RemoveChild(spare));
        // It is a grandchild of the root, and removal takes direct children.
        EXPECT_FALSE(document.GetRoot().RemoveChild(language.GetChild(u"DoubleQuote"))) << "not its child";
        ASSERT_TRUE(document.Save(path));
    }
    WXmlDoc document;
    ASSERT_TRUE(document.Load(path));
    const WXmlNode root = document.GetRoot();
    EXPECT_FALSE(root.GetBoolAttribute(u"AutoHyperLink", true));
    // Not set in the file, so the default comes back; the attribute above was stored as false and
    // overrides its default of true.
    EXPECT_TRUE(root.GetBoolAttribute(u"CorrectTwoInitial", true));
    EXPECT_EQ(root.FindChild(u"language", u"langID", u"FRC").GetChild(u"DoubleQuote").GetAttribute(u"close"),
              u"\u00A0\u00BB");
    EXPECT_TRUE(root.GetChild(u"spare").IsNull());
}

TEST(Xml, RefusesDamagedOrMissingFilesAndStaysEmpty)
{
    const HostControl::TemporaryFolder folder;
    const BvnPlatform::BvnStringT path = folder.PathOf(u"damaged.xml");
    // A tag closed out of order, no bytes, no element, and two roots.
    for (const std::string_view bytes : {"<root><open></root>", "", "just text", "<a/><b/>"}) {
        ASSERT_TRUE(SystemIO::File::WriteAllBytes(path, bytes));
        WXmlDoc document;
        EXPECT_FALSE(document.Load(path)) << bytes;
        EXPECT_TRUE(document.GetRoot().IsNull());
        EXPECT_FALSE(document.GetRoot().AppendChild(u"x")) << "a null node takes no children";
    }
    WXmlDoc document;
    EXPECT_FALSE(document.Load(folder.PathOf(u"missing.xml")));
}

} // namespace

namespace {

TEST(ShippedFiles, HoldEachLanguagesQuotePairs)
{
    const HostControl::TemporaryProfile profile;
    ASSERT_TRUE(HostControl::InstallShippedFiles());
    WXmlDoc document;
    ASSERT_TRUE(document.Load(INIGetCustomDir() + u"SAmendReplace.xml"));
    // Joins the opening and closing marks of one language; a missing one adds nothing, so the
    // comparison fails by a shorter string.
    const auto quote = [&](std::u16string_view section, std::u16string_view language, std::u16string_view kind) {
        const WXmlNode element = document.GetRoot().GetChild(section).FindChild(u"language", u"langID", language);
        return element.GetChild(kind).GetAttribute(u"open").value_or(u"") +
               element.GetChild(kind).GetAttribute(u"close").value_or(u"");
    };
    EXPECT_EQ(quote(u"SAmendDoubleQuotes", u"ENU", u"DoubleQuote"), u"\u201C\u201D");
    EXPECT_EQ(quote(u"SAmendSingleQuotes", u"ENU", u"SingleQuote"), u"\u2018\u2019");
    // Each mark brings its own no-break space, hence two in the middle.
    EXPECT_EQ(quote(u"SAmendDoubleQuotes", u"FRC", u"DoubleQuote"), u"\u00AB\u00A0\u00A0\u00BB");
}

} // namespace
