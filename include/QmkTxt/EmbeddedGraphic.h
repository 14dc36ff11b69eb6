#pragma once

#include <BvnUtils/Stream.h>
#include <QmkTxt/BlockIO.h>
#include <QmkTxt/Export.h>
#include <QmkTxt/HostCallback.h>

#include <Windows/Types.h>

#include <cstdint>
#include <utility>

class IBavinCmn_Doc;
struct MATRIX;
struct UDIPort;
namespace FitToPathAPI {
struct FitTxtScaleData;
}

/// A picture that flows with the text like a glyph. It counts its references and deletes itself with the last one.
class QMKTXT_API EG_Data_Interface
{
public:
    /// The tag in front of a saved graphic.
    enum class TypeTag : uint16_t
    {
        Metafile = 0,
        Image = 1,
    };

    virtual ~EG_Data_Interface() = default;

    /// Writes the type tag, then the body. False when the stream refuses.
    virtual bool Save(void* context, TEXTIO_Writer writer, int* count, int streamVersion) = 0;

    virtual void AddRef() = 0;
    virtual void Release() = 0;

    virtual TXT_HostCallback GetHostCallback() const = 0;
    virtual void* GetHostObject() const = 0;

    /// With y pointing up.
    virtual RECT GetExtents() const = 0;
    /// The other side of a box with the graphic's proportions; 0 when the extents are empty.
    virtual int32_t GetWidthForHeight(int32_t height) const = 0;
    virtual int32_t GetHeightForWidth(int32_t width) const = 0;

    /// The bytes of a metafile, until CloseStream; null for an image. The stream stays the graphic's.
    virtual BvnUtils::Stream* OpenStream() = 0;
    virtual void CloseStream() = 0;
    /// The number of a new temporary file with a copy of the metafile; 0 for an image.
    virtual uint32_t DuplicateTempFile() const = 0;

    /// Draws into `box`, transformed by `matrix`. `angle` and `fit` place a character that is fitted to a path.
    /// When a placeholder has to stand in for the picture, `document` is told once the picture is ready.
    virtual bool Draw(UDIPort* port, const RECT& box, const MATRIX& matrix, int32_t angle,
                      const FitToPathAPI::FitTxtScaleData& fit, IBavinCmn_Doc* document) = 0;
    /// Plays the picture into the port at its own extents.
    virtual bool PlayToPort(UDIPort* port) = 0;

    /// The body alone, which follows the tag. False when the stream refuses, or holds no whole body.
    virtual bool SaveBody(void* context, TEXTIO_Writer writer, int* count, int streamVersion) = 0;
    virtual bool LoadBody(void* context, TEXTIO_Reader reader, int* count) = 0;
    virtual TypeTag GetTypeTag() const = 0;
};

/// Holds one reference to an inline graphic, or nothing. Holders are equal when they hold the same graphic.
class EmbeddedGraphic
{
public:
    EmbeddedGraphic() = default;

    /// Takes over a reference that the caller has, such as the one a new graphic starts with.
    static EmbeddedGraphic Adopt(EG_Data_Interface* data) { return EmbeddedGraphic(data); }

    EmbeddedGraphic(const EmbeddedGraphic& other) : m_data(other.m_data)
    {
        if (m_data)
            m_data->AddRef();
    }

    EmbeddedGraphic(EmbeddedGraphic&& other) noexcept : m_data(std::exchange(other.m_data, nullptr)) {}

    EmbeddedGraphic& operator=(EmbeddedGraphic other) noexcept
    {
        std::swap(m_data, other.m_data);
        return *this;
    }

    ~EmbeddedGraphic()
    {
        if (m_data)
            m_data->Release();
    }

    EG_Data_Interface* Get() const { return m_data; }
    EG_Data_Interface* operator->() const { return m_data; }
    explicit operator bool() const { return m_data != nullptr; }

    friend bool operator==(const EmbeddedGraphic&, const EmbeddedGraphic&) = default;

private:
    explicit EmbeddedGraphic(EG_Data_Interface* data) : m_data(data) {}

    EG_Data_Interface* m_data = nullptr;
};
