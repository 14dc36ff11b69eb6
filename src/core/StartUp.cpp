#include <Bvn2D/StartUp.h>
#include <BvnConfig/Folders.h>
#include <BvnConfig/StartupSettings.h>
#include <BvnInterprocess/Interprocess.h>
#include <BvnPlatform/ScopeGuard.h>
#include <BvnUtils/SystemIO.h>
#include <QmkFnt/FontManager.h>
#include <QmkGfx/StartUp.h>
#include <QmkTxt/StyleList.h>

#include "clipboard/RasterQueue.h"
#include "core/TextImp.h"
#include "core/TextInfo.h"
#include "language/Lifetime.h"

#include <atomic>

using BvnPlatform::BvnStringT;

namespace {

/// Engine states nest (copying a glyph makes one of its own for a moment), and the one rasteriser serves them all.
std::atomic<int> g_runningStates{0};

bool StartHostLayers(const IBavinCmn_Doc* document)
{
    if (!DvxInitialize())
        return false;
    if (NVKInitFontManager()) {
        if (JPSInitialize())
            return true;
        NVKShutdownFontManagerEx(document);
    }
    DvxShutdown();
    return false;
}

void StopHostLayers(const IBavinCmn_Doc* document)
{
    NVKShutdownFontManagerEx(document);
    JPSShutdown();
    DvxShutdown();
}

/// The user's own copy, which is made from the installation's on first use. Failing that the name alone, for which
/// the loader finds a folder.
BvnStringT LocateTypeAssistRules()
{
    const BvnStringT name = ApplicationInfo::Settings().GetTypeAssistFileName();
    const BvnStringT installed = INIGetCustomDir();
    if (name.empty() || installed.empty())
        return name;

    const BvnStringT own = SystemIO::Path::Combine(GetUserProfileCustomDir(), name);
    const bool available =
        SystemIO::File::Exists(own) || SystemIO::File::Copy(SystemIO::Path::Combine(installed, name), own, false);
    return available ? own : name;
}

bool ProvideStyleList(TEXTINFO& info)
{
    if (info.styleList)
        return true;
    info.ownStyleList = std::make_unique<WStyleList>();
    info.styleList = info.initData.styleList = info.ownStyleList.get();
    return info.styleList->CreateDefaultStyles();
}

} // namespace

TEXTINFO::TEXTINFO(const TEXTINITDATA& data) : initData(data), styleList(data.styleList) {}

TEXTINFO::~TEXTINFO() = default;

TEXTINFO* TextImp::Initialize(TEXTINITDATA& data)
{
    if (!StartHostLayers(data.document))
        return nullptr;
    BvnPlatform::ScopeExit rollBack([&] { StopHostLayers(data.document); });

    auto info = std::make_unique<TEXTINFO>(data);
    if (!ProvideStyleList(*info))
        return nullptr;
    const BvnStringT ruleFile = LocateTypeAssistRules();
    info->spellAssist = CreateSpellAssistContext();
    info->typeAssist = CreateTypeAssistContext(ruleFile);
    if (!UDIInitialize())
        return nullptr;

    rollBack.Dismiss();
    data.styleList = info->styleList;
    ++g_runningStates;
    return info.release();
}

void TextImp::Shutdown(TEXTINFO& info)
{
    const std::unique_ptr<TEXTINFO> owner(&info);
    // The rasteriser's thread uses the host's services, which end below with the last state; it starts again with
    // the next job.
    if (--g_runningStates == 0)
        StopRasterWorker();
    info.spellAssist.reset();
    ReleaseWordLists();
    UDIShutdown();
    StopHostLayers(info.initData.document);
}

namespace QmkTxt {

TEXTINFO* Text::Initialize(TEXTINITDATA* data)
{
    return data ? TextImp::Initialize(*data) : nullptr;
}

void Text::ReInitialize(TEXTINFO* info, const TEXTINITDATA* data)
{
    info->initData = *data;
}

void Text::Shutdown(TEXTINFO* info)
{
    if (info)
        TextImp::Shutdown(*info);
}

WStyleList* Text::GetStyleList(TEXTINFO* info)
{
    return info->styleList;
}

TXT_FarEastRules* Text::GetFarEastSupport(TEXTINFO* info)
{
    return &info->farEastRules;
}

SPELLASSIST_CONTEXT* Text::GetSpellAssistContext(TEXTINFO* info)
{
    return info->spellAssist.get();
}

} // namespace QmkTxt
