/*
 * Turns a type number and a style into a font object that answers from the face and from the
 * typeface nearest in weight.
 */
#include <QmkFnt/Font.h>

#include "FaceTable.h"
#include "FontState.h"

using namespace QmkFnt;

namespace {

class FontObject final : public INVKFONT
{
public:
    FontObject(const Face& face, const Typeface& typeface, FONTSTYLE style)
        : m_face(face), m_typeface(typeface), m_style(style)
    {
        // GetStyle thus reports the weight that was found: a request for 600 that lands on a
        // typeface of 700 gives 700. The rest of the style stays as requested.
        m_style.weight = typeface.Weight();
    }

    int GetTypeNum() const override { return m_face.TypeNum(); }
    FONTSTYLE GetStyle() const override { return m_style; }
    const BvnPlatform::BvnStringT& GetName() const override { return m_typeface.Open()->uniqueName; }
    FONTTECH GetTechnology() const override { return m_typeface.Technology(); }
    const BvnPlatform::BvnStringT& GetVersion() const override { return m_typeface.Open()->version; }
    const VariableAxisMap& GetVariableAxes() const override { return m_typeface.Open()->axes; }
    bool IsSymbolFont() const override { return m_face.GetCharSet() == kSymbol; }
    bool IsSubstituted() const override { return m_face.Name().isSubstituted; }
    int32_t GetRowID() const override { return m_typeface.Row(); }

private:
    Face m_face;
    // Held by reference, so the typeface must outlive this object, while the face is a copy.
    const Typeface& m_typeface;
    FONTSTYLE m_style;
};

} // namespace

std::shared_ptr<INVKFONT> INVKFONT::Create(int typeNum, FONTSTYLE style)
{
    const std::optional<Face> face = Face::FromTypeNum(typeNum);
    if (!face || g_fontState.refuseFonts)
        return nullptr;
    const Typeface& typeface = face->GetFamily().Nearest(style.weight);
    // The getters dereference Open() without a check, so a typeface that does not open must never
    // get an object.
    return typeface.Open() ? std::make_shared<FontObject>(*face, typeface, style) : nullptr;
}
