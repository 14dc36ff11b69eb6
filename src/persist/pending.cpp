#include <BvnUtils/Stream.h>
#include <QmkTxt/FittedText.h>

#include "core/Paragraph.h"
#include "core/TextImp.h"
#include "core/TextInfo.h"
#include "format/fitpath/FitToPathImp.h"
#include "persist/FitTextRecord.h"
#include "persist/FontList.h"
#include "persist/StreamAdapters.h"
#include "persist/StreamStrings.h"
#include "persist/TextStream.h"
