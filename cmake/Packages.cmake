# Packages the build makes with brixolan-pack, and where installation puts them.

# The tests sign their own fixture packages with the build's key so that the program's built-in key accepts them.
if(TARGET brixolan_tests)
    target_compile_definitions(brixolan_tests PRIVATE BRIXOLAN_TEST_SIGNING_KEY="${BRIXOLAN_SIGNING_KEY_FILE}")
endif()
