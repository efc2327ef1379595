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

# The skins: brixolan-skingen draws both themes at every size into one folder each, and every folder is packed
# and signed into its ".q7rskin" package: the default theme directly in Skins, the dark one in Skins/Dark. The
# packages carry the DejaVu fonts of the system (and their licence), which the skins' text displays use.
set(brixolan_dejavu_licence "/usr/share/doc/fonts-dejavu-core/copyright")
if(NOT EXISTS "${brixolan_dejavu_licence}")
    message(FATAL_ERROR "${brixolan_dejavu_licence} is missing: install fonts-dejavu-core (scripts/install-deps.sh)")
endif()
set(brixolan_skin_sources "${CMAKE_BINARY_DIR}/skin-sources")
set(brixolan_skin_sizes 1180 1475 1770 2360)
set(brixolan_skin_packages)
set(brixolan_skin_pack_commands)
foreach(theme Default Dark)
    if(theme STREQUAL "Default")
        set(theme_dir "${BRIXOLAN_PACKAGE_DIR}/Skins")
        set(theme_label "Light")
    else()
        set(theme_dir "${BRIXOLAN_PACKAGE_DIR}/Skins/${theme}")
        set(theme_label "${theme}")
    endif()
    foreach(size IN LISTS brixolan_skin_sizes)
        list(APPEND brixolan_skin_packages "${theme_dir}/${size}.q7rskin")
        list(APPEND brixolan_skin_pack_commands
            COMMAND "${CMAKE_COMMAND}" -E make_directory "${theme_dir}"
            COMMAND brixolan-pack build "${brixolan_skin_sources}/${theme}/${size}" "${theme_dir}/${size}.q7rskin"
                    --key "${BRIXOLAN_SIGNING_KEY_FILE}" --product Brixolan --module Skins --type skin
                    --name "${theme_label} ${size}" --author "Q7R Sound Team" --organization "Q7R Group" --revision 1)
    endforeach()
endforeach()

add_custom_command(
    OUTPUT ${brixolan_skin_packages}
    COMMAND brixolan-skingen generate "${brixolan_skin_sources}" --fonts "${brixolan_font_dir}"
            --licence "${brixolan_dejavu_licence}"
    ${brixolan_skin_pack_commands}
    DEPENDS brixolan-skingen brixolan-pack "${BRIXOLAN_SIGNING_KEY_FILE}"
    COMMENT "Drawing, packing and signing the skins"
    VERBATIM)
add_custom_target(brixolan_skins ALL DEPENDS ${brixolan_skin_packages})
if(TARGET brixolan_tests)
    add_dependencies(brixolan_tests brixolan_skins)
    target_link_libraries(brixolan_tests PRIVATE brixolan_skingen_core)
    target_compile_definitions(brixolan_tests PRIVATE BRIXOLAN_TEST_SKINS_DIR="${BRIXOLAN_PACKAGE_DIR}/Skins")
endif()
foreach(bench brixolan_bench brixolan_meter_bench)
    if(TARGET ${bench})
        add_dependencies(${bench} brixolan_skins)
        target_compile_definitions(${bench} PRIVATE BRIXOLAN_BENCH_SKINS_DIR="${BRIXOLAN_PACKAGE_DIR}/Skins")
    endif()
endforeach()

# Every plug-in bundle carries the content it needs, so it works wherever it is copied: the VST3 in
# Brixolan.vst3/Contents/Resources (its library sits in Contents/<architecture>), the LV2 in Brixolan.lv2/Resources,
# the Standalone program in the Resources folder beside it. The plug-in looks there after the per-user and the
# machine-wide data folders.
set(brixolan_bundle_content_commands)
foreach(format VST3 LV2 Standalone)
    if(NOT TARGET Brixolan_${format})
        continue()
    endif()
    if(format STREQUAL "VST3")
        set(destination "$<TARGET_FILE_DIR:Brixolan_${format}>/../Resources")
    else()
        set(destination "$<TARGET_FILE_DIR:Brixolan_${format}>/Resources")
    endif()
    list(APPEND brixolan_bundle_content_commands
        COMMAND "${CMAKE_COMMAND}" -DPACKAGE_DIR=${BRIXOLAN_PACKAGE_DIR} -DDESTINATION=${destination}
                -P "${CMAKE_CURRENT_SOURCE_DIR}/cmake/SyncContent.cmake")
endforeach()
add_custom_target(brixolan_bundle_content ALL
    ${brixolan_bundle_content_commands}
    COMMENT "Putting the factory presets and the skins into the plug-in bundles"
    VERBATIM)
add_dependencies(brixolan_bundle_content brixolan_factory_presets brixolan_skins)
foreach(format VST3 LV2 Standalone)
    if(TARGET Brixolan_${format})
        add_dependencies(brixolan_bundle_content Brixolan_${format})
    endif()
endforeach()

include(cmake/Install.cmake)

# The test skin, not shipped: GUI documents under tests/skins/everything that use every element of the GUI document
# language, with images drawn by brixolan-skingen in each theme, packed and signed like the shipped skins (the Light
# one directly in the folder, the Dark one in its theme folder). The tests load it and the gallery shows it.
set(brixolan_test_skin_source "${CMAKE_CURRENT_SOURCE_DIR}/tests/skins/everything")
set(BRIXOLAN_TEST_SKIN_DIR "${BRIXOLAN_PACKAGE_DIR}/test-skins")
file(GLOB brixolan_test_skin_documents CONFIGURE_DEPENDS "${brixolan_test_skin_source}/documents/*")
set(brixolan_test_skin_packages)
set(brixolan_test_skin_commands)
foreach(theme Light Dark)
    if(theme STREQUAL "Light")
        set(theme_dir "${BRIXOLAN_TEST_SKIN_DIR}")
    else()
        set(theme_dir "${BRIXOLAN_TEST_SKIN_DIR}/${theme}")
    endif()
    set(staging "${CMAKE_BINARY_DIR}/skin-sources/test-${theme}")
    list(APPEND brixolan_test_skin_packages "${theme_dir}/Everything.q7rskin")
    list(APPEND brixolan_test_skin_commands
        COMMAND brixolan-skingen test-skin "${brixolan_test_skin_source}/documents" "${staging}"
                --fonts "${brixolan_font_dir}" --licence "${brixolan_dejavu_licence}" --theme ${theme}
        COMMAND "${CMAKE_COMMAND}" -E make_directory "${theme_dir}"
        COMMAND brixolan-pack build "${staging}" "${theme_dir}/Everything.q7rskin"
                --key "${BRIXOLAN_SIGNING_KEY_FILE}" --product Brixolan --module Skins --type skin
                --name "Everything ${theme}" --author "Q7R Sound Team" --organization "Q7R Group" --revision 1)
endforeach()

add_custom_command(
    OUTPUT ${brixolan_test_skin_packages}
    ${brixolan_test_skin_commands}
    DEPENDS brixolan-skingen brixolan-pack ${brixolan_test_skin_documents} "${BRIXOLAN_SIGNING_KEY_FILE}"
    COMMENT "Drawing, packing and signing the test skin"
    VERBATIM)
add_custom_target(brixolan_test_skin DEPENDS ${brixolan_test_skin_packages})
foreach(target brixolan_tests brixolan-gallery)
    if(TARGET ${target})
        add_dependencies(${target} brixolan_test_skin)
        target_compile_definitions(${target} PRIVATE
            BRIXOLAN_TEST_SKIN_DIR="${BRIXOLAN_TEST_SKIN_DIR}"
            BRIXOLAN_TEST_SKIN_PARAMETERS="${brixolan_test_skin_source}/Parameters.xml")
    endif()
endforeach()
