# Package signing key.
#
# Packages the build makes (the factory presets, skins) are signed with an RSA private key; the program only
# holds the public half, written into a generated header. The private key is never part of the sources:
# BRIXOLAN_SIGNING_KEY names a PEM key file (PKCS#1 or PKCS#8, unencrypted, modulus of at least 2048 bits), for
# example one made with "brixolan-pack keygen". Without it the build makes a development key pair in the build
# folder once and uses that; packages signed with it only load in builds made with the same key.

set(BRIXOLAN_SIGNING_KEY "" CACHE FILEPATH
    "PEM RSA private key that signs the packages of this build (empty: generate a development key in the build folder)")

find_program(BRIXOLAN_OPENSSL openssl)
if(NOT BRIXOLAN_OPENSSL)
    message(FATAL_ERROR "openssl is needed to read the package signing key: install it (scripts/install-deps.sh)")
endif()

if(BRIXOLAN_SIGNING_KEY)
    set(brixolan_signing_key_file "${BRIXOLAN_SIGNING_KEY}")
    if(NOT EXISTS "${brixolan_signing_key_file}")
        message(FATAL_ERROR "BRIXOLAN_SIGNING_KEY names ${brixolan_signing_key_file}, which does not exist")
    endif()
else()
    set(brixolan_signing_key_file "${CMAKE_BINARY_DIR}/signing/brixolan-development-key.pem")
    if(NOT EXISTS "${brixolan_signing_key_file}")
        message(STATUS "Generating a development package signing key: ${brixolan_signing_key_file}")
        file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/signing")
        execute_process(
            COMMAND "${BRIXOLAN_OPENSSL}" genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048
                    -pkeyopt rsa_keygen_pubexp:65537 -out "${brixolan_signing_key_file}.tmp"
            RESULT_VARIABLE keygen_result
            OUTPUT_QUIET ERROR_VARIABLE keygen_error)
        if(NOT keygen_result EQUAL 0)
            message(FATAL_ERROR "Could not generate the development signing key: ${keygen_error}")
        endif()
        file(CHMOD "${brixolan_signing_key_file}.tmp" PERMISSIONS OWNER_READ OWNER_WRITE)
        file(RENAME "${brixolan_signing_key_file}.tmp" "${brixolan_signing_key_file}")
    endif()
endif()

execute_process(
    COMMAND "${BRIXOLAN_OPENSSL}" rsa -in "${brixolan_signing_key_file}" -noout -text
    RESULT_VARIABLE key_result
    OUTPUT_VARIABLE key_text
    ERROR_VARIABLE key_error)
if(NOT key_result EQUAL 0)
    message(FATAL_ERROR "${brixolan_signing_key_file} is not a readable, unencrypted RSA private key: ${key_error}")
endif()

# The modulus is printed as colon-separated hexadecimal bytes over several lines, the exponent as
# "publicExponent: 65537 (0x10001)".
string(REGEX MATCH "modulus:[ \t\r\n]*([0-9a-fA-F: \t\r\n]+)" modulus_match "${key_text}")
set(brixolan_key_modulus "${CMAKE_MATCH_1}")
string(REGEX REPLACE "[: \t\r\n]" "" brixolan_key_modulus "${brixolan_key_modulus}")
string(REGEX REPLACE "^0+" "" brixolan_key_modulus "${brixolan_key_modulus}")
string(TOLOWER "${brixolan_key_modulus}" brixolan_key_modulus)
string(REGEX MATCH "publicExponent: [0-9]+ \\(0x([0-9a-fA-F]+)\\)" exponent_match "${key_text}")
set(brixolan_key_exponent "${CMAKE_MATCH_1}")
string(TOLOWER "${brixolan_key_exponent}" brixolan_key_exponent)

string(LENGTH "${brixolan_key_modulus}" modulus_digits)
if(modulus_digits LESS 512 OR NOT brixolan_key_exponent)
    message(FATAL_ERROR "${brixolan_signing_key_file}: the signing key needs a modulus of at least 2048 bits")
endif()

set(BRIXOLAN_SIGNING_KEY_FILE "${brixolan_signing_key_file}")
set(BRIXOLAN_PUBLIC_KEY "${brixolan_key_exponent},${brixolan_key_modulus}")

# A generated source file (rather than a header on the include path) leaves the other files' flags alone.
file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/generated/BrixolanPublicKey.cpp" CONTENT [[
// Generated from the package signing key by cmake/Signing.cmake: its public half, "e,n" in hexadecimal.
#include "core/SignedPackage.h"

juce::String SignedPackage::getBuiltInPublicKeyText()
{
    return "@BRIXOLAN_PUBLIC_KEY@";
}
]] @ONLY)

target_sources(Brixolan PRIVATE "${CMAKE_BINARY_DIR}/generated/BrixolanPublicKey.cpp")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${brixolan_signing_key_file}")
