#include <gmock/gmock.h>

#include <control/Document.h>
#include <control/Transient.h>

#include "edit/CharacterNodes.h"
#include "support/TextTest.h"

namespace {

using testing::ElementsAre;

/// A text in a document whose one view has transient objects that count what they are asked.
class CharacterNodes : public TextTest
{
protected:
    CharacterNodes()
    {
        m_view.transientObjects = m_objects;
        m_document.views = {&m_view};
        m_info->initData.document = &m_document;
    }
    ~CharacterNodes() override { m_info->initData.document = nullptr; }

    /// A text whose node object holds a rectangle and an ellipse marker, registered with the view.
    TextImp::CharacterNodes& TwoMarkersShown(TextImp& text)
    {
        TextImp::CharacterNodes& nodes = text.GetCharacterNodes();
        nodes.AddMarker(std::make_unique<Transient::Rectangle>(SIZE{7, 7}, POINT{100, 200}, Transient::SurfaceStyle{}));
        nodes.AddMarker(std::make_unique<Transient::Ellipse>(SIZE{7, 7}, POINT{300, 200}, Transient::SurfaceStyle{}));
        nodes.SyncRegistration(text.GetTransientObjectMgr());
        return nodes;
    }

    std::shared_ptr<HostControl::TransientObjects> m_objects = std::make_shared<HostControl::TransientObjects>();
    HostControl::View m_view;
    HostControl::Document m_document;
};

TEST_F(CharacterNodes, ClearingTakesTheMarkersAwayFromTheView)
{
    TextImp& text = ParagraphText({u"ab"});
    TextImp::CharacterNodes& nodes = TwoMarkersShown(text);
    ASSERT_THAT(m_objects->registered, ElementsAre(&nodes));
    ASSERT_TRUE(nodes.IsRegistered());
    const int64_t redrawsBefore = m_objects->redraws;

    text.ClearCharacterNodes();

    EXPECT_TRUE(nodes.GetMarkers().empty());
    EXPECT_FALSE(nodes.IsRegistered());
    EXPECT_TRUE(m_objects->registered.empty());
    EXPECT_EQ(m_objects->redraws, redrawsBefore + 1);
}

TEST_F(CharacterNodes, ATextThatGoesWithdrawsItsMarkers)
{
    TextImp& text = ParagraphText({u"ab"});
    TwoMarkersShown(text);

    Delete(text);

    EXPECT_TRUE(m_objects->registered.empty());
}

} // namespace
