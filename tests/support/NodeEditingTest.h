#pragma once

#include <QmkTxt/Character.h>
#include <control/DeviceContexts.h>
#include <control/Document.h>
#include <control/Transient.h>

#include <memory>

#include "support/FormattingTest.h"
#include "support/Paragraphs.h"
#include "support/TextTest.h"

/// Texts whose characters are edited by their nodes: a document whose one view is given the node markers, and a page
/// to draw and click on.
class NodeEditingTest : public TextTest
{
protected:
    /// Large enough that the nodes of neighbouring characters lie well apart on the page.
    static constexpr int32_t kSize = 100000;
    static constexpr int32_t kMarkerPixels = 7;
    static constexpr int32_t kDotsPerInch = 96;

    struct Shifts
    {
        int32_t h = 0;
        int32_t v = 0;
        friend bool operator==(const Shifts&, const Shifts&) = default;
    };

    /// The shifts a character keeps, as stored rather than as drawn.
    static Shifts StoredShiftsOf(const QmkTxt::ICharacter& character)
    {
        return {character.GetCharHShift(ShiftPart::Total, LookMode::Stored),
                character.GetCharVShift(ShiftPart::Total, LookMode::Stored)};
    }

    NodeEditingTest()
    {
        m_view.transientObjects = m_objects;
        m_document.views = {&m_view};
        m_info->initData.document = &m_document;
        m_info->initData.nodeEditMarkerSize = kMarkerPixels;
    }
    ~NodeEditingTest() override { m_info->initData.document = nullptr; }

    /// Puts every character in the large size, then lets the test prepare the text further.
    static TextImp& Enlarged(TextImp& text, void (*prepare)(TextImp&))
    {
        for (int32_t p = 0; p < text.NumParagraphs(); ++p) {
            text._Paragraph(p).MergeAttributes(Sized(kSize));
            ResizeChars(text._Paragraph(p), 0, text.NumCharacters(p) - 1, kSize);
        }
        if (prepare)
            prepare(text);
        return text;
    }

    /// A box about a point, top above bottom as on the page.
    static RECT Around(POINT point, int32_t half = 100)
    {
        return {point.x - half, point.y + half, point.x + half, point.y - half};
    }

    std::shared_ptr<HostControl::TransientObjects> m_objects = std::make_shared<HostControl::TransientObjects>();
    HostControl::View m_view;
    HostControl::Document m_document;
    HostControl::PageBitmap m_page{RECT{-kInch / 2, 0, 6 * kInch, -2 * kInch}, kDotsPerInch};
};
