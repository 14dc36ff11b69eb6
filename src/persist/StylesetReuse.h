#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <BvnUtils/Json.h>
#include <Styles/Style.h>

class TextStreamReader;
class TextStreamWriter;
class TXT_Attributes;
class WStyle;

// Most paragraphs of a text look alike, and each record carries its paragraph's styleset as JSON text. While one text
// is written or read, the latest few stylesets are kept with their stored bytes, so that an equal styleset is
// serialised, and equal bytes decoded, parsed and deserialised, once: the bytes and the attributes come out as they
// would without. Each record carries the paragraph's legacy style too, which reads as a new style object: the record
// that the last one converted to is kept with the values it was made from, so that a style of equal values is not
// converted again.

/// The styleset blocks that the paragraphs of one record have written.
class SavedStylesets
{
public:
    /// The block that an equal styleset was written as; null when none was.
    const std::vector<uint8_t>* Find(const Styles::Style& styleset) const;
    void Keep(const Styles::Style& styleset, std::vector<uint8_t> block);

private:
    struct Saved
    {
        Styles::Style styleset;
        std::vector<uint8_t> block;
    };
    std::vector<Saved> m_saved;
    /// The one to give way next, once all places are taken.
    size_t m_oldest = 0;
};

/// A styleset text that a paragraph of the record read.
struct LoadedStyleset
{
    std::vector<uint8_t> stored;
    /// A whole styleset, rather than a bare paragraph style that a character style follows.
    bool whole = false;
    Json::Object json;
    /// What the first paragraph that read it made of it, for the next ones to take over.
    std::optional<Styles::Style> deserialized;
};

struct ConvertedLegacyStyle;

/// The styleset texts that the paragraphs of one record have read, and the legacy style that they last converted.
class LoadedStylesets
{
public:
    LoadedStylesets();
    ~LoadedStylesets();

    /// The styleset text that comes next in the stream, which holds until the next call; null when it cannot be read
    /// or is malformed.
    LoadedStyleset* Read(TextStreamReader& in, int streamVersion);

    /// What WStyle::GetTextAttributes answers for a legacy style that was just read, or an equal record. It holds
    /// until the next call.
    const TXT_Attributes* LegacyAttributes(const WStyle& style);

private:
    std::vector<LoadedStyleset> m_loaded;
    size_t m_oldest = 0;
    std::unique_ptr<ConvertedLegacyStyle> m_legacy;
};
