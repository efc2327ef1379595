# Makes a folder's "Presets" and "Skins" hold exactly the content the build made: "Presets/Presets.q7rpkg" and
# every skin package under "Skins" (with its theme folder). Run as a script:
#   cmake -DPACKAGE_DIR=<build>/packages -DDESTINATION=<bundle>/Resources -P SyncContent.cmake
# Unchanged files are not copied again (file(COPY) skips those with the same time stamp); files the build no
# longer makes are removed, so a bundle never carries a stale skin.
cmake_minimum_required(VERSION 3.22)

foreach(variable PACKAGE_DIR DESTINATION)
    if(NOT ${variable})
        message(FATAL_ERROR "SyncContent.cmake needs -D${variable}=...")
    endif()
endforeach()

file(GLOB_RECURSE wanted RELATIVE "${PACKAGE_DIR}" "${PACKAGE_DIR}/Skins/*.q7rskin")
list(APPEND wanted "Presets/Presets.q7rpkg")

# Only the two content folders are this script's: other files of the folder (the licence notices of a VST3
# bundle's Contents/Resources) stay.
file(GLOB_RECURSE present RELATIVE "${DESTINATION}" "${DESTINATION}/Skins/*" "${DESTINATION}/Presets/*")
foreach(file IN LISTS present)
    if(NOT file IN_LIST wanted)
        file(REMOVE "${DESTINATION}/${file}")
    endif()
endforeach()

foreach(file IN LISTS wanted)
    if(file STREQUAL "Presets/Presets.q7rpkg")
        set(source "${PACKAGE_DIR}/Presets.q7rpkg")
    else()
        set(source "${PACKAGE_DIR}/${file}")
    endif()
    get_filename_component(folder "${DESTINATION}/${file}" DIRECTORY)
    file(COPY "${source}" DESTINATION "${folder}")
endforeach()
