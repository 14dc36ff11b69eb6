#pragma once

#include <BvnClip/Clipboard.h>
#include <control/Clipboard.h>

#include <map>
#include <memory>
#include <vector>

namespace StandIn {

/// A block of the bytes; null when the memory cannot be had.
HGLOBAL BlockOf(std::span<const uint8_t> bytes);
/// The block's bytes; empty for a block that is not live.
std::vector<uint8_t> BytesOf(HGLOBAL block);

/// Data that renders its formats through a function, holding one more format's block as given.
class RenderedData final : public BvnClip::DataObject
{
public:
    RenderedData(std::vector<const BvnClip::format*> formats, BvnClip::RenderFunction render,
                 const BvnClip::format* extraFormat, HGLOBAL extraData);
    ~RenderedData() override;

    std::vector<const BvnClip::format*> GetFormats() const override;
    HGLOBAL GetData(const BvnClip::format* wanted) override;

private:
    std::vector<const BvnClip::format*> m_formats;
    BvnClip::RenderFunction m_render;
    const BvnClip::format* m_extraFormat;
    HGLOBAL m_extraData;
    /// What was rendered as owned, freed with the object.
    std::map<const BvnClip::format*, HGLOBAL> m_owned;
};

/// Data of fixed bytes, as another program offers them.
std::shared_ptr<BvnClip::DataObject> MakeFixedData(const HostControl::FormatBytes& data);

/// Puts the data on the clipboard in place of what it held; false when the clipboard refuses it.
bool PutOnClipboard(std::shared_ptr<BvnClip::DataObject> data);

} // namespace StandIn
