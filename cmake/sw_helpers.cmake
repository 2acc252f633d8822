# A test's own code is compiled without optimisation: the code it tries is in the libraries,
# built as shipped, and a test source compiles in half the time this way. The precompiled
# headers for tests are made with the same options (cmake/precompiled_headers.cmake).
set(SW_TEST_COMPILE_OPTIONS -O0)

# sw_skip_test(<name> <reason>): where a test cannot run (a Windows build has no pseudo-terminals,
# FIFOs or POSIX signals), CTest still lists it, as skipped and why. An empty target of its name
# takes the add_dependencies() that follow.
function(sw_skip_test name reason)
    add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E echo "not run on ${CMAKE_SYSTEM_NAME}: ${reason}")
    set_tests_properties(${name} PROPERTIES SKIP_REGULAR_EXPRESSION "not run on ${CMAKE_SYSTEM_NAME}: ")
    add_custom_target(${name})
endfunction()

# sw_add_test(NAME <name> [TIMEOUT <s>] [LONG] [LINUX_ONLY <reason>] SOURCES <files...> LIBS <targets...>)
# A QtTest executable registered with CTest; it runs headless and is bounded in time. LONG marks
# a test that takes many seconds (mostly waiting): ctest starts those first, so that a run is
# not left waiting on one that began last. LINUX_ONLY: skipped elsewhere, for that reason.
# Only inside if(BUILD_TESTING): a test asked for with testing off is a mistake, said out loud.
function(sw_add_test)
    cmake_parse_arguments(T "LONG" "NAME;TIMEOUT;LINUX_ONLY" "SOURCES;LIBS" ${ARGN})
    if(NOT BUILD_TESTING)
        message(FATAL_ERROR "sw_add_test(${T_NAME}) outside if(BUILD_TESTING)")
    endif()
    if(T_LINUX_ONLY AND NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
        sw_skip_test(${T_NAME} "${T_LINUX_ONLY}")
        return()
    endif()
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 120)
    endif()
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE Qt6::Test ${T_LIBS})
    target_compile_options(${T_NAME} PRIVATE ${SW_TEST_COMPILE_OPTIONS})
    set_target_properties(${T_NAME} PROPERTIES SW_TEST ON)
    set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    set_tests_properties(${T_NAME} PROPERTIES
        TIMEOUT ${T_TIMEOUT}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;SW48260_BIN_DIR=${CMAKE_BINARY_DIR}/bin;ASAN_OPTIONS=detect_leaks=0")
    if(T_LONG)
        set_tests_properties(${T_NAME} PROPERTIES COST 100)
    endif()
endfunction()

# sw_add_fuzzer(NAME <name> SOURCES <files...> LIBS <targets...>): only with SW_FUZZ and clang,
# and only inside if(BUILD_TESTING).
function(sw_add_fuzzer)
    cmake_parse_arguments(F "" "NAME" "SOURCES;LIBS" ${ARGN})
    if(NOT BUILD_TESTING)
        message(FATAL_ERROR "sw_add_fuzzer(${F_NAME}) outside if(BUILD_TESTING)")
    endif()
    if(NOT SW_FUZZ)
        return()
    endif()
    add_executable(${F_NAME} ${F_SOURCES})
    target_compile_options(${F_NAME} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
    set_target_properties(${F_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
endfunction()
