# Where an installed package puts what the targets refer to. cmake/Install.cmake installs it.

include(GNUInstallDirs)

# The stand-in's headers have folder names of their own (Windows/, Styles/), which would crowd a shared include folder.
set(QMKHOST_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/QmkHost)
set(QMKHOST_CONTROL_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/QmkHostControl)
# Beside the stand-in's library, in the build as once installed, so that the stand-in finds its writing tools from
# where it was loaded.
set(QMKHOST_WRITING_TOOLS_FOLDER QmkTxt/writingtools)
