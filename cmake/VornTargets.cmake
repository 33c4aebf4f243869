# Each library sees only its own headers and those of the libraries it links: its include root in
# the build tree holds links to the headers of its own folder alone (not of its subfolders), so an
# include of a library it does not link fails to build. HEADERS names some of the folder's
# headers instead of all (two libraries of one folder, each with its own).
function(vorn_include_root target folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "HEADERS")
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  if(arg_HEADERS)
    list(TRANSFORM arg_HEADERS PREPEND ${PROJECT_SOURCE_DIR}/src/${folder}/ OUTPUT_VARIABLE headers)
  else()
    file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.h)
  endif()
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root}/${folder})
  foreach(header ${headers})
    get_filename_component(name ${header} NAME)
    file(CREATE_LINK ${header} ${root}/${folder}/${name} SYMBOLIC)
  endforeach()
  set(vorn_root ${root} PARENT_SCOPE)
endfunction()

# A library from the .cpp files of the calling folder (its path under src/ is folder), linked to
# the given libraries: vorn_library(name folder public... [PRIVATE private...]). The libraries
# before PRIVATE are those its headers include, so whoever links it sees them too; those after
# are its sources' alone, and stay hidden from the libraries above. Without sources it is
# header-only.
function(vorn_library name folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "PRIVATE")
  vorn_include_root(${name} ${folder})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${vorn_root})
    target_link_libraries(${name} PUBLIC ${arg_UNPARSED_ARGUMENTS} PRIVATE ${arg_PRIVATE})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${vorn_root})
    target_link_libraries(${name} INTERFACE ${arg_UNPARSED_ARGUMENTS})
  endif()
endfunction()

# A GoogleTest executable from the .cpp files of the calling folder:
#   vorn_test(name [RUN_SERIAL] LABEL tier libraries...)
# RUN_SERIAL for tests that run the real binaries in real time, alone. The tier is the CTest
# label (core, window, realtime, gui, package): `ctest -L core` is the inner loop of seconds.
function(vorn_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "RUN_SERIAL" "LABEL" "")
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${arg_UNPARSED_ARGUMENTS} GTest::gtest GTest::gtest_main)
    set(serial FALSE)
    if(arg_RUN_SERIAL)
      set(serial TRUE)
    endif()
    # Named by the cases' own names, never by their bytes (NO_PRETTY_VALUES).
    gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} DISCOVERY_TIMEOUT 30
                         NO_PRETTY_VALUES PROPERTIES RUN_SERIAL ${serial} LABELS "${arg_LABEL}"
                         ENVIRONMENT "${vorn_test_environment}")
  endif()
endfunction()
