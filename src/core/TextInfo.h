#pragma once

#include <array>
#include <memory>
#include <vector>

#include <BvnCharacter/GlbChar.h>
#include <QmkTxt/FarEastRules.h>
#include <QmkTxt/InitData.h>

#include "persist/FontList.h"

class SPELLASSIST_CONTEXT;
struct TYPEASSIST_CONTEXT;
struct TEXTINFO;
class TextImp;

/// What the paragraphs of one host state share to work in.
struct TEXTSCRATCH
{
    /// The longest word that is checked for its spelling, with its terminator.
    static constexpr size_t kWordBufferSize = 500;

    TEXTINFO* owner = nullptr;
    std::array<CGlbChar, kWordBufferSize> word{};
};

/// The engine's state for one host. Several may be alive at once.
struct TEXTINFO
{
    explicit TEXTINFO(const TEXTINITDATA& data);
    TEXTINFO(const TEXTINFO&) = delete;
    TEXTINFO& operator=(const TEXTINFO&) = delete;
    ~TEXTINFO();

    /// The host's answer; 0 also when it gave no callback.
    int AskHost(TXT_HostRequest request, void* record) const
    {
        return initData.callback ? initData.callback(nullptr, kHostRequestMessage, request, record) : 0;
    }

    /// Then it also saves and loads the styles and fonts.
    bool OwnsStyleList() const { return ownStyleList != nullptr; }

    TEXTINITDATA initData;
    /// Set from the start. The East-Asian rules ask for it.
    bool initialised = true;

    std::unique_ptr<WStyleList> ownStyleList;
    /// The host's or our own. Unlike the one in `initData`, it never changes.
    WStyleList* styleList = nullptr;

    TXT_FarEastRules farEastRules;
    std::shared_ptr<SPELLASSIST_CONTEXT> spellAssist;
    std::shared_ptr<TYPEASSIST_CONTEXT> typeAssist;
    TEXTSCRATCH scratch{this};

    /// Set from the beginning to the end of saving or loading a document.
    bool streamOpen = false;
    /// Of the running save or load, -1 to 14; each text record of a load states its own.
    int streamVersion = 0;
    /// The texts that the running load has read in the 32-bit form, in order. The host owns them.
    std::vector<TextImp*> loadedTexts;
    /// The fonts of the texts of the running save, when the engine saves styles and fonts.
    HostList fontList;
};
