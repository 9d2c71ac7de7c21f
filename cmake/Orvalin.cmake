# One static library per subsystem folder: every .cpp and .h in the folder (and its
# subfolders) belongs to it, so adding a file needs no CMake edit.
function(orvalin_library name)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    if(NOT sources)
        set(sources ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
    endif()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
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
