# Per-target build settings shared by every library, tool, test and benchmark.

# The dev build keeps full debug info, but without GCC's tracking of where each variable
# lives through optimised code: that pass was a quarter of the engine's and the game's compile
# time. Sanitizer reports and breakpoints keep their lines; a debugger shows fewer locals.
if(CMAKE_BUILD_TYPE STREQUAL "Debug" AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-fno-var-tracking)
endif()

function(brakmoor_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align
    -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough
    -Wno-missing-field-initializers  # designated initialisers leave the rest defaulted on purpose
  )
  if(BRAKMOOR_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
    # At -O3 GCC 12 invents null paths through inlined, already-checked references (a Ref
    # tested, then read again) and overlaps in inlined string appends (its known -Wrestrict
    # bug). The dev build keeps both as errors, and its sanitizers trap the real faults at run
    # time; in the optimised build they are only noise (about 140 lines), so it drops them.
    target_compile_options(${target} PRIVATE
      $<$<CONFIG:Release>:-Wno-null-dereference -Wno-restrict>)
  endif()
endfunction()

function(brakmoor_sanitize target)
  if(BRAKMOOR_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# A library of the engine or the game. Components register themselves from static
# initialisers, so every consumer links the whole archive (see brakmoor_link).
function(brakmoor_library target)
  add_library(${target} STATIC ${ARGN})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  set_property(GLOBAL APPEND PROPERTY BRAKMOOR_APP_LIBS ${target})
  brakmoor_warnings(${target})
  brakmoor_sanitize(${target})
endfunction()

# Dependents-first order of the given engine/game libraries and every engine/game
# library they use, so that each archive can appear exactly once on a link line.
function(_brakmoor_visit lib known)
  get_property(done GLOBAL PROPERTY _BRAKMOOR_VISITED)
  if(lib IN_LIST done)
    return()
  endif()
  set_property(GLOBAL APPEND PROPERTY _BRAKMOOR_VISITED ${lib})
  get_target_property(deps ${lib} LINK_LIBRARIES)
  if(deps)
    foreach(dep IN LISTS deps)
      if(dep IN_LIST known)
        _brakmoor_visit(${dep} "${known}")
      endif()
    endforeach()
  endif()
  set_property(GLOBAL APPEND PROPERTY _BRAKMOOR_POSTORDER ${lib})
endfunction()

function(brakmoor_link_order out)
  get_property(known GLOBAL PROPERTY BRAKMOOR_APP_LIBS)
  set_property(GLOBAL PROPERTY _BRAKMOOR_VISITED "")
  set_property(GLOBAL PROPERTY _BRAKMOOR_POSTORDER "")
  foreach(lib IN LISTS ARGN)
    if(lib IN_LIST known)
      _brakmoor_visit(${lib} "${known}")
    endif()
  endforeach()
  get_property(order GLOBAL PROPERTY _BRAKMOOR_POSTORDER)
  list(REVERSE order)
  set(${out} ${order} PARENT_SCOPE)
endfunction()

# Links libraries whose objects hold self-registering components: the whole archive
# goes in, so a component named only in a data file still registers itself. Each
# archive is listed once, dependents first, so none is repeated inside --whole-archive.
# Call it after every engine and game library is defined (app/, tests/, bench/, fuzz/).
function(brakmoor_link target visibility)
  # A target that gathers its libraries from several folders (the benchmarks) links
  # them in one call at the end, so every archive lands once, in dependency order.
  get_property(deferred TARGET ${target} PROPERTY BRAKMOOR_DEFER_LINK)
  if(deferred)
    set_property(TARGET ${target} APPEND PROPERTY BRAKMOOR_DEFERRED_LIBS ${ARGN})
    return()
  endif()
  get_property(known GLOBAL PROPERTY BRAKMOOR_APP_LIBS)
  set(others "")
  foreach(lib IN LISTS ARGN)
    if(NOT lib IN_LIST known)
      list(APPEND others ${lib})
    endif()
  endforeach()
  brakmoor_link_order(ordered ${ARGN})
  # A target linked in several calls (the benchmark, one call per area) gets each
  # archive once; whole archives need no particular order among themselves.
  get_property(linked TARGET ${target} PROPERTY BRAKMOOR_LINKED)
  if(linked)
    list(REMOVE_ITEM ordered ${linked})
  endif()
  set_property(TARGET ${target} APPEND PROPERTY BRAKMOOR_LINKED ${ordered})
  target_link_libraries(${target} ${visibility} ${others} ${ordered})
  foreach(lib IN LISTS ordered)
    set_property(TARGET ${target} PROPERTY LINK_LIBRARY_OVERRIDE_${lib} WHOLE_ARCHIVE)
  endforeach()
endfunction()

# A helper library for tests or tools: not linked into the game.
function(brakmoor_support_library target)
  add_library(${target} STATIC ${ARGN})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  brakmoor_warnings(${target})
  brakmoor_sanitize(${target})
endfunction()

# gold links a test (the whole game, sanitized, with its debug info) in half the time GNU
# ld takes, and the dev build has some sixty such links. lld is faster still but takes an
# archive member for any symbol it defines, wherever it is wanted: the support library's
# members, which hold their own copies of std::string's members, would come into tests that
# link none of the game libraries they need.
find_program(BRAKMOOR_GOLD ld.gold)

function(brakmoor_executable target)
  add_executable(${target} ${ARGN})
  brakmoor_warnings(${target})
  brakmoor_sanitize(${target})
  # Every test links the whole game with its debug info: compressed, a build tree takes a
  # third less disk, and debuggers and symbolizers read it as before.
  if(CMAKE_BUILD_TYPE STREQUAL "Debug")
    target_link_options(${target} PRIVATE -Wl,--compress-debug-sections=zlib)
    if(BRAKMOOR_GOLD AND NOT EMSCRIPTEN)
      target_link_options(${target} PRIVATE -fuse-ld=gold)
    endif()
  endif()
endfunction()

# Test code (tests, their fixtures and the support library) in the dev build: most of the
# build's time went into optimising test bodies, which only call into the code under test;
# at -O0 with line tables (enough for sanitizer reports) they compile in about half the
# time, while the engine and game keep -O1 -g. The headers nearly every test includes are
# parsed once, into the support library's precompiled header, which every test reuses
# (-Winvalid-pch turns a header that no longer fits into an error instead of a slow build).
function(brakmoor_test_code target)
  if(NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
    return()
  endif()
  target_compile_options(${target} PRIVATE -O0 -g1)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Winvalid-pch)
    if(NOT target STREQUAL "brakmoor_test_support")
      target_precompile_headers(${target} REUSE_FROM brakmoor_test_support)
    endif()
  endif()
endfunction()

# Fixtures that several test executables of one folder share, compiled once as test code.
# LIBS are what the fixtures use; a test that links them still links what it tests itself.
function(brakmoor_test_fixtures target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  brakmoor_support_library(${target} ${ARG_SOURCES})
  brakmoor_test_code(${target})
  target_link_libraries(${target} PUBLIC brakmoor_test_support GTest::gtest ${ARG_LIBS})
endfunction()

# One GoogleTest executable per test folder, registered with ctest. Its main(), from the
# support library, sets the headless SDL drivers; the data folder is compiled in.
# FIXTURES names fixture libraries of the folder (brakmoor_test_fixtures) it links.
function(brakmoor_test target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS;FIXTURES" ${ARGN})
  brakmoor_executable(${target} ${ARG_SOURCES})
  brakmoor_test_code(${target})
  target_link_libraries(${target} PRIVATE ${ARG_FIXTURES} brakmoor_test_support)
  brakmoor_link(${target} PRIVATE ${ARG_LIBS})
  # GoogleTest comes after the whole archives, which define every std::string member by
  # then: in C++20 each object keeps its own copies of those, and an archive met before
  # them (the bench support) would otherwise give GoogleTest its copy, and with it a member
  # that needs game libraries this test may not link.
  target_link_libraries(${target} PRIVATE GTest::gtest GTest::gmock)
  # scripts/test gives every test a default timeout; the slow soaks get an hour each.
  set(timeout)
  if("slow" IN_LIST ARG_LABELS)
    set(timeout TIMEOUT 3600)
  endif()
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${ARG_LABELS}" ${timeout})
endfunction()

# Adds the listed folders (relative to the current one), in order. A listed folder needs a
# CMakeLists.txt (add_subdirectory says so), and a folder beside the listed ones that has
# one but is not listed stops the configure, so no folder is skipped unseen. ADDED_ELSEWHERE
# names folders another CMakeLists.txt adds.
macro(brakmoor_subfolders)
  cmake_parse_arguments(_BRAKMOOR_SUB "" "" "FOLDERS;ADDED_ELSEWHERE" ${ARGN})
  foreach(_brakmoor_dir IN LISTS _BRAKMOOR_SUB_FOLDERS)
    add_subdirectory(${_brakmoor_dir})
  endforeach()
  set(_brakmoor_parents "")
  foreach(_brakmoor_dir IN LISTS _BRAKMOOR_SUB_FOLDERS)
    get_filename_component(_brakmoor_parent "${_brakmoor_dir}" DIRECTORY)
    if(_brakmoor_parent STREQUAL "")
      set(_brakmoor_parent ".")
    endif()
    list(APPEND _brakmoor_parents "${_brakmoor_parent}")
  endforeach()
  list(REMOVE_DUPLICATES _brakmoor_parents)
  foreach(_brakmoor_parent IN LISTS _brakmoor_parents)
    file(GLOB _brakmoor_found RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
      ${CMAKE_CURRENT_SOURCE_DIR}/${_brakmoor_parent}/*/CMakeLists.txt)
    foreach(_brakmoor_file IN LISTS _brakmoor_found)
      get_filename_component(_brakmoor_folder "${_brakmoor_file}" DIRECTORY)
      string(REGEX REPLACE "^\\./" "" _brakmoor_folder "${_brakmoor_folder}")
      if(NOT _brakmoor_folder IN_LIST _BRAKMOOR_SUB_FOLDERS AND NOT _brakmoor_folder IN_LIST _BRAKMOOR_SUB_ADDED_ELSEWHERE)
        message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${_brakmoor_folder} has a CMakeLists.txt but is not in the folder list of ${CMAKE_CURRENT_LIST_FILE}")
      endif()
    endforeach()
  endforeach()
endmacro()
