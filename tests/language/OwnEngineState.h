#pragma once

#include <memory>

#include <QmkTxt/Text.h>

#include "core/TextImp.h"
#include "support/TextTest.h"

/// An engine state of its own, started as a host starts one, with one text in a rectangular frame. The text goes
/// before its state, as a host must let them go.
class OwnEngineState
{
public:
    OwnEngineState(int32_t width, int32_t height) : m_info(QmkTxt::Text::Initialize(&m_data))
    {
        const FRAMEDATA frame = RectangleFrame(width, height);
        if (m_info)
            m_text.reset(CreateTEXT(m_info, &frame, nullptr, nullptr, {}));
    }
    ~OwnEngineState()
    {
        m_text.reset();
        if (m_info)
            QmkTxt::Text::Shutdown(m_info);
    }
    OwnEngineState(const OwnEngineState&) = delete;
    OwnEngineState& operator=(const OwnEngineState&) = delete;

    /// Null when the state could not be started.
    TEXTINFO* Info() const { return m_info; }
    /// Null when the state or the text could not be made.
    TextImp* Text() const { return m_text ? &TextImp::From(*m_text) : nullptr; }

private:
    TEXTINITDATA m_data;
    TEXTINFO* m_info;
    std::unique_ptr<QmkTxt::Text> m_text;
};
