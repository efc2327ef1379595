# Installation (cmake --install, scripts/package.sh): the plug-in bundles, with their content inside, where
# hosts look for them (lib/vst3, lib/lv2); the Standalone program as "brixolan" and brixolan-render in bin, the
# program's content in share/brixolan (where a program in bin finds it) and a desktop entry for the program.
# Everything the package needs is the "runtime" component; the developer tools are not part of it.
set(brixolan_artefacts "${CMAKE_BINARY_DIR}/Brixolan_artefacts/$<CONFIG>")

install(DIRECTORY "${brixolan_artefacts}/VST3/Brixolan.vst3" DESTINATION lib/vst3 USE_SOURCE_PERMISSIONS
        COMPONENT runtime)
install(DIRECTORY "${brixolan_artefacts}/LV2/Brixolan.lv2" DESTINATION lib/lv2 USE_SOURCE_PERMISSIONS
        COMPONENT runtime)
install(PROGRAMS "$<TARGET_FILE:Brixolan_Standalone>" DESTINATION bin RENAME brixolan COMPONENT runtime)
install(DIRECTORY "${brixolan_artefacts}/Standalone/Resources/" DESTINATION share/brixolan COMPONENT runtime)
install(FILES "${CMAKE_CURRENT_SOURCE_DIR}/resources/linux/brixolan.desktop" DESTINATION share/applications
        COMPONENT runtime)
if(TARGET brixolan-render)
    install(TARGETS brixolan-render RUNTIME DESTINATION bin COMPONENT runtime)
endif()
# The package's copyright file, when the sources have one.
if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/resources/debian/copyright")
    install(FILES "${CMAKE_CURRENT_SOURCE_DIR}/resources/debian/copyright" DESTINATION share/doc/brixolan
            COMPONENT runtime)
endif()

# The Debian package: scripts/package.sh runs cpack in the build folder, which writes brixolan_<version>_amd64.deb
# there. dpkg-shlibdeps works out the library dependencies from the binaries.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brixolan)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Q7R Group Audio Software")
set(CPACK_PACKAGE_CONTACT "Q7R Group Audio Software <http://q7rgroup.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Stereo multitap sequenced delay (VST3, LV2 and Standalone)")
# The extended description, a line each; CPack puts the summary above it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Sixteen taps on a tempo grid, each with input and output switches, level,\ndelay multiple, feedback, pan, stereo spread and a resonant filter. Comes as a\nVST3 and an LV2 plug-in, a Standalone program and brixolan-render, which runs\naudio files through the delay.")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "http://q7rgroup.com")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};Brixolan;runtime;/")
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}")
# The bundles' libraries and the programs are stripped in the package (a tenth of their size); install() only
# strips what it installs as targets, so a script strips every ELF file of the staged tree.
set(CPACK_BRIXOLAN_STRIP "${CMAKE_STRIP}")
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_SOURCE_DIR}/cmake/StripPackage.cmake")
include(CPack)
