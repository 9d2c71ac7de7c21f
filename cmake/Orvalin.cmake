# Each subsystem is two static libraries: its core (the .cpp and .h files directly in
# src/<subsystem>/, never linking Qt Widgets) and its windows (src/<subsystem>/ui/). Adding
# a file needs no CMake edit.
#   orvalin_library(NAME [SUBDIR ui] LIBS ...)
function(orvalin_library name)
    cmake_parse_arguments(ARG "" "SUBDIR" "LIBS" ${ARGN})
    set(dir ${CMAKE_CURRENT_SOURCE_DIR})
    if(ARG_SUBDIR)
        set(dir ${dir}/${ARG_SUBDIR})
    endif()
    file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
    if(NOT sources)
        set(sources ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
    endif()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# Keeps Qt Widgets out of the core libraries, twice over:
# - the configuration fails when a core library declares a link that reaches Qt Widgets;
# - the build fails when a core library's code uses anything it does not declare. Static
#   libraries leave unresolved symbols to the final link, where Widgets is always present, and
#   Qt's root include folder makes <QtWidgets/...> headers reachable from any target; so each
#   core library's own objects are also linked as a shared object with --no-undefined against
#   only its declared links. A QWidget constructed in a core file then fails to link.
# The sanitizer and fuzzer runtimes resolve some of their symbols only in executables, so those
# builds skip the shared link; the ordinary build (scripts/test, CI) always runs it.
function(orvalin_check_core_links)
    foreach(target ${ARGN})
        set(pending ${target})
        set(seen "")
        while(pending)
            list(POP_FRONT pending current)
            if(current IN_LIST seen OR NOT TARGET ${current})
                continue()
            endif()
            list(APPEND seen ${current})
            if(current STREQUAL "Qt6::Widgets")
                message(FATAL_ERROR "${target} is a core library but links Qt Widgets")
            endif()
            get_target_property(links ${current} INTERFACE_LINK_LIBRARIES)
            if(links)
                list(APPEND pending ${links})
            endif()
        endwhile()
        if(NOT ORVALIN_SANITIZE AND NOT ORVALIN_FUZZ)
            orvalin_link_alone(${target})
        endif()
    endforeach()
endfunction()

# Links the objects of static library TARGET as a shared object that must resolve every symbol
# from TARGET's declared links; built with everything else, so a stray dependency fails the build.
function(orvalin_link_alone target)
    get_target_property(links ${target} LINK_LIBRARIES)
    if(NOT links)
        set(links "")
    endif()
    add_library(${target}_link_alone SHARED $<TARGET_OBJECTS:${target}>)
    target_link_libraries(${target}_link_alone PRIVATE ${links})
    target_link_options(${target}_link_alone PRIVATE LINKER:--no-undefined)
    set_target_properties(${target}_link_alone PROPERTIES
        LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/link-alone AUTOMOC OFF)
endfunction()

# Every tests/<subsystem>/test_*.cpp is one Qt Test executable run by ctest on the
# offscreen platform. Files in the folder not named test_* are shared by its tests.
function(orvalin_tests subsystem)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    set(dir ${CMAKE_CURRENT_SOURCE_DIR}/${subsystem})
    file(GLOB tests CONFIGURE_DEPENDS ${dir}/test_*.cpp)
    file(GLOB helpers CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
    list(REMOVE_ITEM helpers ${tests})
    foreach(test_source ${tests})
        get_filename_component(test_name ${test_source} NAME_WE)
        set(target ${subsystem}_${test_name})
        add_executable(${target} ${test_source} ${helpers})
        target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
        set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
        target_link_libraries(${target} PRIVATE ${ARG_LIBS} orvalin_test_support Qt6::Test)
        add_test(NAME ${target} COMMAND ${target})
        set_tests_properties(${target} PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ORVALIN_SOURCE_DIR=${CMAKE_SOURCE_DIR};ORVALIN_BINARY_DIR=${CMAKE_BINARY_DIR}"
            TIMEOUT 300)
    endforeach()
endfunction()
