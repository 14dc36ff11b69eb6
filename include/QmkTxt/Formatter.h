#pragma once

#include <QmkTxt/FormatterID.h>
#include <QmkTxt/IBase.h>

namespace QmkTxt {

class Text;

/// The rules by which a text is shaped and laid out. The text owns its formatter, and Text::UseFormatter replaces it.
///
/// A duplicate belongs to the context's copy of the text, or to the same text when the context knows no copy.
class QMKTXT_API IFormatter : public IBase
{
public:
    using EFormatterID = QmkTxt::EFormatterID;

    virtual Text& GetText() const = 0;
    virtual EFormatterID GetFormatterID() const = 0;
};

} // namespace QmkTxt
