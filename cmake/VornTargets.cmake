# A library from the .cpp files of the calling folder, linked to the given libraries.
function(vorn_library name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# A GoogleTest executable from the .cpp files of the calling folder:
#   vorn_test(name [RUN_SERIAL] libraries...)
# RUN_SERIAL for tests that measure the 10 ms byte gaps on a pseudo-terminal: run beside a full
# parallel build of tests, a starved reader sees two bytes closer than they were written.
function(vorn_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "RUN_SERIAL" "" "")
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${arg_UNPARSED_ARGUMENTS} GTest::gtest GTest::gtest_main)
    set(serial FALSE)
    if(arg_RUN_SERIAL)
      set(serial TRUE)
    endif()
    gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} DISCOVERY_TIMEOUT 30
                         PROPERTIES RUN_SERIAL ${serial})
  endif()
endfunction()
