# Packages the build makes with brixolan-pack, and where installation puts them.

# The tests sign their own fixture packages with the build's key so that the program's built-in key accepts them.
if(TARGET brixolan_tests)
    target_compile_definitions(brixolan_tests PRIVATE BRIXOLAN_TEST_SIGNING_KEY="${BRIXOLAN_SIGNING_KEY_FILE}")
endif()

# The factory presets: every file under resources/factory-presets (the presets and the ".filter" design), packed
# and signed into Presets.q7rpkg.
set(BRIXOLAN_PACKAGE_DIR "${CMAKE_BINARY_DIR}/packages")
set(BRIXOLAN_FACTORY_PACKAGE "${BRIXOLAN_PACKAGE_DIR}/Presets.q7rpkg")
file(GLOB brixolan_factory_preset_files CONFIGURE_DEPENDS LIST_DIRECTORIES false
    "${CMAKE_CURRENT_SOURCE_DIR}/resources/factory-presets/*"
    "${CMAKE_CURRENT_SOURCE_DIR}/resources/factory-presets/.*")

add_custom_command(
    OUTPUT "${BRIXOLAN_FACTORY_PACKAGE}"
    COMMAND brixolan-pack build "${CMAKE_CURRENT_SOURCE_DIR}/resources/factory-presets" "${BRIXOLAN_FACTORY_PACKAGE}"
            --key "${BRIXOLAN_SIGNING_KEY_FILE}" --product Brixolan --module Presets --type presets
            --name "Factory" --author "Q7R Sound Team" --organization "Q7R Group" --revision 1
    DEPENDS brixolan-pack ${brixolan_factory_preset_files} "${BRIXOLAN_SIGNING_KEY_FILE}"
    COMMENT "Packing and signing the factory presets"
    VERBATIM)
add_custom_target(brixolan_factory_presets ALL DEPENDS "${BRIXOLAN_FACTORY_PACKAGE}")
if(TARGET brixolan_tests)
    add_dependencies(brixolan_tests brixolan_factory_presets)
    target_compile_definitions(brixolan_tests PRIVATE BRIXOLAN_TEST_FACTORY_PACKAGE="${BRIXOLAN_FACTORY_PACKAGE}")
endif()

# Installation puts the packages into the plug-in's machine-wide data folder: the common application data folder
# (/opt on Linux), then the company and the product. Skins go to its "Skins" folder once the build makes them
# (skin packages placed in ${BRIXOLAN_PACKAGE_DIR}/Skins are installed as they are).
set(BRIXOLAN_INSTALL_APP_DATA_DIR "/opt/Q7R Group/Brixolan" CACHE PATH
    "The plug-in's machine-wide data folder, where installation puts the factory presets and the skins")
install(FILES "${BRIXOLAN_FACTORY_PACKAGE}" DESTINATION "${BRIXOLAN_INSTALL_APP_DATA_DIR}/Presets")
install(DIRECTORY "${BRIXOLAN_PACKAGE_DIR}/Skins/" DESTINATION "${BRIXOLAN_INSTALL_APP_DATA_DIR}/Skins"
        OPTIONAL FILES_MATCHING PATTERN "*.q7rskin")
