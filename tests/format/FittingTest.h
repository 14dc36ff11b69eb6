#pragma once

#include <control/Fonts.h>
#include <gmock/gmock.h>

#include "core/SharedData.h"
#include "format/LineFit.h"
#include "glyphs/GlyphCluster.h"
#include "glyphs/GlyphClusterList.h"
#include "support/TextTest.h"

/// Breaks the lines of one paragraph without the format loop. Its Latin font is monospaced, so widths are counted in
/// letters.
class FittingTest : public TextTest
{
protected:
    using Lines = std::vector<std::u16string>;

    static constexpr CGlbLang kEnglish{"ENU"};
    static constexpr CGlbLang kJapanese{"JPN"};
    static constexpr CGlbLang kHebrew{"HEB"};

    static constexpr int32_t kTypeSize = 20480;
    /// Liberation Mono has 1229 of 2048 units to a letter.
    static constexpr int32_t kLetter = 12290;

    /// Makes the paragraph that the other helpers work on.
    PARAGRAPH& Given(std::u16string_view chars, CGlbLang language = kEnglish, bool artistic = false)
    {
        m_text = artistic ? &ArtisticText(u"") : &ParagraphText({u""});
        Style().SetTypeNum(kEnglish, HostControl::TypeNumOf(u"Liberation Mono"));
        for (CGlbLang category : {kEnglish, kJapanese, kHebrew})
            Style().SetTypeSize(category, kTypeSize);
        Paragraph().Characters().SetRTLEnabled(language.IsRTL());
        Paragraph().SetParaRTL(language.IsRTL());
        AppendChars(Paragraph(), chars, language);
        return Paragraph();
    }

    PARAGRAPH& Paragraph() const { return m_text->_Paragraph(0); }
    TXT_Attributes& Style() const { return Paragraph().GetAttributes(); }
    const QmkTxt::WFormatter& Formatter() const { return m_text->_Formatter(); }
    const std::shared_ptr<WGlyphCluster>& ClusterOf(int32_t index) const
    {
        return Paragraph().GetCharacter(index).GetGlyphCluster();
    }

    std::optional<LINEFITDATA> Break(int32_t first, const QmkTxt::LineSegment& segment, LINEFITDATA fit = {}) const
    {
        if (!Paragraph().IsShaped())
            Paragraph().ShapeAllRuns();
        fit.clusters = std::make_shared<WGlyphClusterList>();
        return Formatter().BreakLine(Paragraph(), first, segment, fit) ? std::optional(fit) : std::nullopt;
    }

    /// The characters of a line in the order in which they are shown, the generated ones too.
    static std::u16string Shown(const LINEFITDATA& fit)
    {
        GlbString shown;
        for (int32_t i = 0; i < fit.clusters->GetCount(); ++i) {
            const auto cluster = fit.clusters->GetAt(i);
            for (int32_t k = 0; k < cluster->GetCharacterCount(); ++k)
                shown.push_back(cluster->GetCharacter(k)->GetGlbChar());
        }
        return CGlbChar::GlbStrToWStr(shown);
    }

    /// The text of each line, up to the first that cannot be made.
    Lines LinesAt(int32_t width) const
    {
        Lines lines;
        const std::u16string chars = CharsOf(Paragraph());
        for (int32_t first = 0; first < Paragraph().NumCharacters();) {
            const std::optional<LINEFITDATA> fit = Break(first, {width});
            if (!fit || fit->lastChar < first)
                break;
            lines.push_back(chars.substr(first, fit->lastChar - first + 1));
            first = fit->lastChar + 1;
        }
        return lines;
    }

    TextImp* m_text = nullptr;
};
