#include <BvnConfig/Folders.h>
#include <BvnUtils/SystemIO.h>
#include <control/Folders.h>

namespace {

// The corrections that come with the application: typographic quotes by language, in the form the settings file
// keeps them. French sets its guillemets apart with no-break spaces.
constexpr std::string_view kSwiftAmendSettings = R"(<?xml version="1.0"?>
<SwiftAmendSetting CaptilizeFirstLetter="true" CorrectTwoInitial="true" CapitalizeDayName="true" AutoHyperLink="true">
  <SAmendReplaceWith/>
  <SAmendSingleQuotes>
    <language langID="ENU"><ChangeStraightQuotes set="true"/><SingleQuote open="‘" close="’"/></language>
    <language langID="ENG"><ChangeStraightQuotes set="true"/><SingleQuote open="‘" close="’"/></language>
    <language langID="DEU"><ChangeStraightQuotes set="true"/><SingleQuote open="‚" close="‘"/></language>
    <language langID="FRA"><ChangeStraightQuotes set="true"/><SingleQuote open="‘" close="’"/></language>
    <language langID="FRC"><ChangeStraightQuotes set="true"/><SingleQuote open="‘" close="’"/></language>
    <language langID="ESP"><ChangeStraightQuotes set="true"/><SingleQuote open="‘" close="’"/></language>
    <language langID="ITA"><ChangeStraightQuotes set="true"/><SingleQuote open="‘" close="’"/></language>
    <language langID="NLD"><ChangeStraightQuotes set="true"/><SingleQuote open="‘" close="’"/></language>
  </SAmendSingleQuotes>
  <SAmendDoubleQuotes>
    <language langID="ENU"><DoubleQuote open="“" close="”"/></language>
    <language langID="ENG"><DoubleQuote open="“" close="”"/></language>
    <language langID="DEU"><DoubleQuote open="„" close="“"/></language>
    <language langID="FRA"><DoubleQuote open="« " close=" »"/></language>
    <language langID="FRC"><DoubleQuote open="« " close=" »"/></language>
    <language langID="ESP"><DoubleQuote open="«" close="»"/></language>
    <language langID="ITA"><DoubleQuote open="«" close="»"/></language>
    <language langID="NLD"><DoubleQuote open="“" close="”"/></language>
  </SAmendDoubleQuotes>
</SwiftAmendSetting>
)";

} // namespace

namespace HostControl {

bool InstallShippedFiles()
{
    const BvnPlatform::BvnStringT folder = INIGetCustomDir();
    return SystemIO::Folder::Create(folder) &&
           SystemIO::File::WriteAllBytes(SystemIO::Path::Combine(folder, u"SAmendReplace.xml"), kSwiftAmendSettings);
}

} // namespace HostControl
