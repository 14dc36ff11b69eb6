/*
 * Lets a test see whether references to a graphic are taken and given back in balance, with fixed
 * answers for everything else the interface asks.
 */
#pragma once

#include <QmkTxt/EmbeddedGraphic.h>

/// A graphic that only counts its references.
struct CountedGraphic : EG_Data_Interface
{
    // Starts at one, so balanced use brings it back to one and not to zero.
    int references = 1;

    void AddRef() override { ++references; }
    // Reaching zero deletes nothing, so the object may live on the stack and its count can still
    // be read after the last release.
    void Release() override { --references; }

    bool Save(void*, TEXTIO_Writer, int*, int) override { return false; }
    TXT_HostCallback GetHostCallback() const override { return nullptr; }
    void* GetHostObject() const override { return nullptr; }
    RECT GetExtents() const override { return {}; }
    int32_t GetWidthForHeight(int32_t) const override { return 0; }
    int32_t GetHeightForWidth(int32_t) const override { return 0; }
    BvnUtils::Stream* OpenStream() override { return nullptr; }
    void CloseStream() override {}
    uint32_t DuplicateTempFile() const override { return 0; }
    bool Draw(UDIPort*, const RECT&, const MATRIX&, int32_t, const FitToPathAPI::FitTxtScaleData&,
              IBavinCmn_Doc*) override
    {
        return false;
    }
    bool PlayToPort(UDIPort*) override { return false; }
    bool SaveBody(void*, TEXTIO_Writer, int*, int) override { return false; }
    bool LoadBody(void*, TEXTIO_Reader, int*) override { return false; }
    TypeTag GetTypeTag() const override { return TypeTag::Image; }
};
