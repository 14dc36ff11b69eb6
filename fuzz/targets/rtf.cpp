// Rich text, as another program puts it on the clipboard, pasted into an edited text.

#include "support/Paste.h"
#include "support/Target.h"

using namespace fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PasteAndUse(BvnClip::formats::RTF, {data, size});
    return 0;
}

std::vector<Bytes> FuzzSeeds()
{
    return {
        BytesOf(R"({\rtf1\ansi{\fonttbl{\f0 Liberation Serif;}{\f1 EB Garamond;}}\f0\fs24 Plain {\b bold} )"
                R"({\i\fs48 large italic}\par\f1 second paragraph\tab tabbed\par})"),
        BytesOf(R"({\rtf1\ansi\deff0{\colortbl;\red255\green0\blue0;}\cf1 red \u8364? euro\line next\par)"
                R"(\qc centred\par\ql\li720\fi-360 indented\par})"),
        BytesOf(R"({\rtf1{\*\unknown skipped}{\field{\*\fldinst HYPERLINK "x"}{\fldrslt link}}\'e9\par})"),
    };
}
