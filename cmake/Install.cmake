# What `cmake --install` gives a host: the engine's headers and library, the stand-in's, the writing tools, and the
# package that find_package(QmkTxt) reads. The engine's headers include the stand-in's by their folder names, so the
# stand-in's lie in a folder of their own, on the include path of whatever links the engine.

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(QMKTXT_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/QmkTxt)

install(DIRECTORY include/QmkTxt DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY host/include/ DESTINATION ${QMKHOST_INSTALL_INCLUDEDIR})
install(DIRECTORY host/control DESTINATION ${QMKHOST_CONTROL_INSTALL_INCLUDEDIR})

# The two libraries lie side by side, and each finds the other there.
set_target_properties(QmkTxt QmkHost PROPERTIES INSTALL_RPATH $ORIGIN)
install(TARGETS QmkTxt QmkHost QmkHostControl EXPORT QmkTxtTargets)
install(TARGETS lgpk LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/${QMKHOST_WRITING_TOOLS_FOLDER})
install(EXPORT QmkTxtTargets NAMESPACE QmkTxt:: DESTINATION ${QMKTXT_PACKAGE_DIR})

configure_package_config_file(cmake/QmkTxtConfig.cmake.in ${CMAKE_CURRENT_BINARY_DIR}/QmkTxtConfig.cmake
    INSTALL_DESTINATION ${QMKTXT_PACKAGE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/QmkTxtConfigVersion.cmake
    COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/QmkTxtConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/QmkTxtConfigVersion.cmake
    DESTINATION ${QMKTXT_PACKAGE_DIR})
