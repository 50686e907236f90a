# One library per source folder: every .cpp of the folder (not of its subfolders).
function(tarvio_folder_library name)
    file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    file(GLOB _headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    if(NOT _sources)
        # A folder still empty of code keeps the target so that others can link it.
        set(_sources ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
        file(WRITE ${_sources} "")
    endif()
    add_library(${name} STATIC ${_sources} ${_headers})
    # The program's own code names nothing twice in one scope; tests may.
    target_compile_options(${name} PRIVATE -Wshadow)
endfunction()

# One test executable per tests/**/test_*.cpp file, linked with the given libraries;
# every GoogleTest case becomes a CTest test. The support library brings main().
function(tarvio_folder_tests_with support)
    file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
    file(GLOB _helpers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/support_*.cpp)
    foreach(_file ${_tests})
        get_filename_component(_base ${_file} NAME_WE)
        file(RELATIVE_PATH _rel ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
        string(REPLACE "/" "_" _prefix "${_rel}")
        set(_target ${_prefix}_${_base})
        add_executable(${_target} ${_file} ${_helpers})
        set_target_properties(${_target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
        target_link_libraries(${_target} PRIVATE ${support} ${ARGN})
        # The folders come in as definitions: the environment of discovered tests
        # holds one variable only.
        target_compile_definitions(${_target} PRIVATE
            TARVIO_TEST_BINARY_DIR="${CMAKE_BINARY_DIR}" TARVIO_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
        gtest_discover_tests(${_target}
            DISCOVERY_MODE PRE_TEST
            DISCOVERY_TIMEOUT 60
            PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
    endforeach()
endfunction()

# Tests of screens: the program's application object.
function(tarvio_folder_tests)
    tarvio_folder_tests_with(tarvio_testsupport ${ARGN})
endfunction()

# Tests of the core and the access layer: no Qt Widgets linked.
function(tarvio_folder_tests_core)
    tarvio_folder_tests_with(tarvio_testmain_core ${ARGN})
endfunction()
