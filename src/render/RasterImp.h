#pragma once

#include <QmkFnt/FontStyle.h>
#include <QmkTxt/BlockIO.h>
#include <QmkTxt/RasterAPI.h>
#include <Windows/Types.h>

#include "core/BaseImp.h"

class RasterImp final : public RasterAPI, private BaseImp
{
public:
    explicit RasterImp(TextImp& text) : BaseImp(text) {}

    void GetData(int& number, NVK_RipTopAlignStretch& mode) const override;
    void SetData(int number, NVK_RipTopAlignStretch mode) override;
    void ClearData() override;

    int GetRasterAntiAlias(NVK_RasterOverRide& rasterOverride, SIZE& size) const override;
    void SetRasterAntiAlias(NVK_RasterOverRide rasterOverride, const SIZE& size) override;
    void ClearRasterAntiAlias() override;
    /// Whether the text is rasterised at its own size: an override is set and a size goes with it.
    bool UseRasterFormatDC() const { return m_override != NVK_RasterOverRide::None && HasSize(); }

    /// The font engine rasterises by the text's settings while one of its frames is drawn.
    void SetupFontEngineRasterGlobals() const;
    void ClearFontEngineRasterGlobals() const;

    /// The override and its size, from stream version 11 on. Each adds the bytes it passed to `count`; a refused
    /// block ends it with false.
    bool SaveToIO(int streamVersion, void* context, TEXTIO_Writer writer, int& count) const;
    bool ReadFromIO(int streamVersion, void* context, TEXTIO_Reader reader, int* count);

    /// Takes over all the settings of another text.
    void CopyFrom(const RasterImp& source);

private:
    /// A size whose width is this is no size.
    static constexpr int32_t kNoSize = -1;
    static constexpr SIZE kUnsized{kNoSize, kNoSize};

    bool HasSize() const { return m_size.cx != kNoSize; }

    SIZE m_size = kUnsized;
    NVK_RasterOverRide m_override = NVK_RasterOverRide::None;
    int32_t m_number = 0;
    NVK_RipTopAlignStretch m_mode = NVK_RipTopAlignStretch::None;
};
