// Styles in their JSON form, as newer documents store them: a whole styleset or a bare paragraph, character or
// frame style, taken into a record that is then applied to a text. The first byte chooses the form; the rest is the
// text in UTF-8.

#include <BvnPlatform/String.h>
#include <BvnUtils/Json.h>
#include <QmkTxt/Attributes.h>
#include <QmkTxt/Frame.h>
#include <Styles/StyleSheet.h>

#include <array>

#include "core/TextImp.h"
#include "support/Engine.h"
#include "support/Samples.h"
#include "support/Target.h"

using namespace fuzzing;

namespace {

// The values are stored as the first byte of a seed, so their order matters. The text forms must
// also stay ahead of the frame forms, because the entry point tells them apart with one comparison
// against CharacterStyle.
enum class Form : uint8_t
{
    TextStyleset,
    ParagraphStyle,
    CharacterStyle,
    FrameStyleset,
    FrameStyle,
};
// Must equal the number of forms. The first byte is taken modulo this, so a byte of 8 gives 3,
// FrameStyleset.
constexpr size_t kForms = 5;

// Ends at the start of paragraph 2, so in the sample story it spans the title and the body
// paragraph.
const QmkTxt::CharRange kWholeText{{0, 0}, {2, 0}};

void ApplyToText(TextImp& text, Form form, Styles::StyleSheet& sheet, const Json::Object& json)
{
    TXT_Attributes record;
    // The record starts from the attributes that the range already has; the JSON is then read into
    // it, and the result goes back over the same range.
    text.GetTextAttributes(record, kWholeText);
    if (form == Form::TextStyleset)
        record.DeserializeStyleset(sheet, json);
    else if (form == Form::ParagraphStyle)
        record.DeserializeParagraphStyle(true, sheet, json);
    else
        record.DeserializeCharacterStyle(true, sheet, json, true, true);
    text.SetTextAttributes(record, kWholeText);
}

void ApplyToFrame(TextImp& text, Form form, Styles::StyleSheet& sheet, const Json::Object& json)
{
    const QmkTxt::FrameID id = text.GetFirstFrameID();
    FRAMEDATA frame;
    // Without frame data there is nothing to change; the caller still draws and saves the text as
    // it was.
    if (!text.GetFrameData(id, frame))
        return;
    if (form == Form::FrameStyleset) {
        frame.DeserializeStyleset(sheet, json);
    } else {
        // Drops the style that came with the frame, so the bare style is read into a cleared one.
        frame.GetFrameStyle().Clear();
        frame.GetFrameStyle().DeserializeJson(sheet, json);
    }
    text.SetFrameData(id, frame);
}

Bytes Seed(Form form, const BvnPlatform::BvnStringT& json)
{
    const std::string text = BvnPlatform::ToUtf8(json);
    return Prefixed(static_cast<size_t>(form), {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Input input({data, size});
    const auto form = static_cast<Form>(input.Choice(kForms));
    const std::span<const uint8_t> rest = input.Rest();
    const std::optional<Json::Object> json =
        Json::Parse(BvnPlatform::FromUtf8({reinterpret_cast<const char*>(rest.data()), rest.size()}));
    // Input that does not parse ends here, before any sample text is built.
    if (!json)
        return 0;
    std::vector<std::unique_ptr<TextImp>> texts = SampleTexts();
    if (texts.empty())
        return 0;
    // The first sample is the styled story, unless it could not be made. The reference stays valid
    // because the vector owns the text until the function returns.
    TextImp& text = *texts.front();
    Styles::StyleSheet sheet;
    if (form <= Form::CharacterStyle)
        ApplyToText(text, form, sheet, *json);
    else
        ApplyToFrame(text, form, sheet, *json);
    FormatDrawAndSave(text);
    return 0;
}

std::vector<Bytes> FuzzSeeds()
{
    std::vector<Bytes> seeds;
    const Styles::StyleSheet sheet;
    for (const std::unique_ptr<TextImp>& text : SampleTexts()) {
        TXT_Attributes record;
        // Three characters of the first paragraph, "Tit" in the story, supply the text styles. A
        // text that refuses the range can still give its two frame seeds, so each sample yields at
        // most five.
        if (text->GetTextAttributes(record, QmkTxt::CharRange{{0, 0}, {0, 3}})) {
            seeds.push_back(Seed(Form::TextStyleset, record.GetStyleset().Serialize(sheet)));
            seeds.push_back(Seed(Form::ParagraphStyle, record.GetParagraphStyle().Serialize(sheet)));
            seeds.push_back(Seed(Form::CharacterStyle, record.GetCharacterStyle().Serialize(sheet)));
        }
        FRAMEDATA frame;
        if (text->GetFrameData(text->GetFirstFrameID(), frame)) {
            seeds.push_back(Seed(Form::FrameStyleset, frame.GetStyleset().Serialize(sheet)));
            seeds.push_back(Seed(Form::FrameStyle, frame.GetFrameStyle().Serialize(sheet)));
        }
    }
    return seeds;
}
