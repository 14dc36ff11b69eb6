// Starts the stand-in host and prints the fonts that new text is set in.

#include <BvnPlatform/ScopeGuard.h>
#include <BvnPlatform/String.h>
#include <QmkFnt/Font.h>
#include <QmkFnt/FontManager.h>

#include <cstdlib>
#include <iostream>

namespace {

// Goes from the script category to its default font number, from there to the face, and from the
// face to a font of the default weight.
bool PrintDefaultFont(std::string_view label, CGlbLang::LangCat category)
{
    const std::optional<NVKFACE> face = NVKGetFace(NVKGetDefaultFontNum(category));
    // A missing face also gives a null font, so both failures end in the one message below.
    const std::shared_ptr<INVKFONT> font = face ? face->GetNVKFont(NVKGetDefaultFontStyle().weight) : nullptr;
    if (!font) {
        std::cerr << label << ": no font can be read\n";
        return false;
    }

    std::cout << label << ": " << BvnPlatform::ToUtf8(face->name) << " (character set " << int{face->charSet}
              << "), shown by " << BvnPlatform::ToUtf8(font->GetName()) << '\n';
    return true;
}

} // namespace

int main()
{
    if (!NVKInitFontManager()) {
        std::cerr << "The font manager found no fonts\n";
        return EXIT_FAILURE;
    }
    // Set up only once the manager has started, and run when main returns, after PrintDefaultFont
    // has let go of its fonts.
    const BvnPlatform::ScopeExit shutDown([] { NVKShutdownFontManagerEx(nullptr); });

    // Stops at the first category without a font, so the ones after it are not printed.
    const bool printed = PrintDefaultFont("Latin", CGlbLang::LangCat::Latin) &&
                         PrintDefaultFont("East Asian", CGlbLang::LangCat::FarEast) &&
                         PrintDefaultFont("Right to left", CGlbLang::LangCat::RTL);
    return printed ? EXIT_SUCCESS : EXIT_FAILURE;
}
