#include <BvnXml/Xml.h>
#include <QmkTxt/Results.h>

#include "core/Paragraph.h"
#include "core/TextImp.h"
#include "core/TextInfo.h"
#include "format/GCPHelper.h"
#include "language/HyphenationSession.h"
#include "language/Lifetime.h"
#include "language/CustomHyphens.h"
#include "language/OpenTypeSuggestions.h"
#include "language/SAmendReplace.h"
#include "language/SpellAssistContext.h"
#include "language/SpellerSession.h"
#include "language/TypeAssist.h"
#include "language/TypeAssistRules.h"
#include "language/WordArray.h"
#include "language/WritingTools.h"

