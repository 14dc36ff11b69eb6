#pragma once

#include <QmkFnt/FontStyle.h>

#include <fontconfig/fontconfig.h>
#include <hb.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace QmkFnt {

struct HarfBuzzDeleter
{
    void operator()(hb_blob_t* blob) const { hb_blob_destroy(blob); }
    void operator()(hb_buffer_t* buffer) const { hb_buffer_destroy(buffer); }
    void operator()(hb_face_t* face) const { hb_face_destroy(face); }
    void operator()(hb_font_t* font) const { hb_font_destroy(font); }
};

template <typename T>
using HarfBuzzPtr = std::unique_ptr<T, HarfBuzzDeleter>;

/// This thread's one buffer, with its default settings. It holds until the next call.
hb_buffer_t* EmptyBuffer();

/// One installed font: a face of a file, or a named instance of a variable one. It serves any thread.
class Typeface
{
public:
    /// What only the file can tell.
    struct Tables
    {
        /// Immutable.
        HarfBuzzPtr<hb_face_t> face;
        /// Of the character cell, both positive, in ems.
        double ascent = 0;
        double descent = 0;
        BvnPlatform::BvnStringT uniqueName;
        BvnPlatform::BvnStringT version;
        VariableAxisMap axes;
        /// It has a "GPOS" table; it has that or a "kern" table.
        bool hasPositioning = false;
        bool mayKern = false;
    };

    /// Null unless it is a font that we can shape and scale. The pattern must outlive the typeface.
    static std::unique_ptr<Typeface> FromPattern(const FcPattern& pattern);

    const std::string& Path() const { return m_path; }
    /// Where it stands among the installed fonts.
    int32_t Row() const { return m_row; }
    /// As FreeType takes it: the face in the low half, the named instance in the high half.
    int IndexInFile() const { return m_index; }

    const std::vector<BvnPlatform::BvnStringT>& FamilyNames() const { return m_familyNames; }
    uint32_t Weight() const { return m_weight; }
    FONTTECH Technology() const { return m_technology; }
    bool HasSymbolEncoding() const { return m_hasSymbolEncoding; }
    bool Defines(char32_t codePoint) const { return FcCharSetHasChar(m_coverage, codePoint); }

    /// Of two fonts of one family and weight, the one nearer the normal width stands for it, and then the fuller one.
    bool IsBetterThan(const Typeface& other) const;

    /// Opens the file on first use. Null when it cannot be read.
    const Tables* Open() const;

private:
    friend class InstalledFonts;

    Typeface() = default;

    std::string m_path;
    int32_t m_row = 0;
    int m_index = 0;
    std::vector<BvnPlatform::BvnStringT> m_familyNames;
    uint32_t m_weight = 0;
    double m_width = 0;
    FONTTECH m_technology = FONTTECH::Any;
    bool m_hasSymbolEncoding = false;
    FcCharSet* m_coverage = nullptr;

    mutable std::once_flag m_opened;
    mutable std::unique_ptr<Tables> m_tables;
};

} // namespace QmkFnt
