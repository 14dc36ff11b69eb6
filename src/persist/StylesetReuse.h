#pragma once

#include <cstddef>
#include <vector>

#include <BvnPlatform/String.h>
#include <BvnUtils/Json.h>
#include <Styles/Style.h>

// Most paragraphs of a text look alike, and each record carries its paragraph's styleset as JSON text. While one text
// is written or read, the latest few stylesets are kept with their text, so that an equal styleset is serialised, and
// an equal text parsed, once: the bytes and the attributes come out as they would without.

/// The styleset texts that the paragraphs of one record have written.
class SavedStylesets
{
public:
    /// The text that an equal styleset was written as; null when none was.
    const BvnPlatform::BvnStringT* Find(const Styles::Style& styleset) const;
    void Keep(const Styles::Style& styleset, const BvnPlatform::BvnStringT& text);

private:
    struct Saved
    {
        Styles::Style styleset;
        BvnPlatform::BvnStringT text;
    };
    std::vector<Saved> m_saved;
    /// The one to give way next, once all places are taken.
    size_t m_oldest = 0;
};

/// The styleset texts that the paragraphs of one record have read, with what each parsed into.
class LoadedStylesets
{
public:
    /// What the text parses into, which holds until the next call; null for a malformed text.
    const Json::Object* Parse(const BvnPlatform::BvnStringT& text);

private:
    struct Loaded
    {
        BvnPlatform::BvnStringT text;
        Json::Object json;
    };
    std::vector<Loaded> m_loaded;
    size_t m_oldest = 0;
};
