#include <BavinCmn/App.h>

#include <QmkRip/Display.h>

namespace {

/// The stand-in's application has one screen.
class Application final : public IBavinCmn_App
{
public:
    RIPDISPLAY* GetRipDisplay() override { return &m_display; }

private:
    RIPDISPLAY m_display;
};

} // namespace

IBavinCmn_App::~IBavinCmn_App() = default;

namespace BvnComponent {

IBavinCmn_App& GetAppInterface()
{
    static Application application;
    return application;
}

} // namespace BvnComponent
