#pragma once

#include <QmkFnt/FontStyle.h>
#include <QmkFnt/Substitution.h>

#include <cstdint>
#include <span>
#include <vector>

/// One glyph as the glyph panel copies it: its font, its substitution and its axis settings.
struct GlyphRecord
{
    int32_t font = 0;
    FONTSTYLE style{};
    BavinOpenType::SSubstitutionEntry entry;
    VariableAxisMap axes;
};

/// The record in its stored form, the newest version.
std::vector<uint8_t> WriteGlyphRecord(const GlyphRecord& record);
/// Reads as far as the bytes go: what a cut or damaged record lacks keeps its default. Every length is checked against
/// the bytes left. False when the record was not whole.
bool ReadGlyphRecord(std::span<const uint8_t> bytes, GlyphRecord& record);
