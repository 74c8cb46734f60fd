# Per-target build settings shared by every library, tool, test and benchmark.

function(brakmoor_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align
    -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough
    -Wno-missing-field-initializers  # designated initialisers leave the rest defaulted on purpose
  )
  if(BRAKMOOR_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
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

# Links libraries whose objects hold self-registering components: the whole archive
# goes in, so a component named only in data files still registers itself. Libraries
# are linked dependents first (the reverse of the order they were defined in), so that
# each archive appears once on the link line.
function(brakmoor_link target visibility)
  get_property(known GLOBAL PROPERTY BRAKMOOR_APP_LIBS)
  set(ordered "")
  set(others "")
  list(REVERSE known)
  foreach(lib IN LISTS known)
    if(lib IN_LIST ARGN)
      list(APPEND ordered ${lib})
    endif()
  endforeach()
  foreach(lib IN LISTS ARGN)
    if(NOT lib IN_LIST known)
      list(APPEND others ${lib})
    endif()
  endforeach()
  target_link_libraries(${target} ${visibility} ${others} ${ordered})
  foreach(lib IN LISTS known)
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

function(brakmoor_executable target)
  add_executable(${target} ${ARGN})
  brakmoor_warnings(${target})
  brakmoor_sanitize(${target})
endfunction()

# One GoogleTest executable per test folder, registered with ctest.
function(brakmoor_test target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  brakmoor_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE brakmoor_test_support GTest::gtest_main GTest::gmock)
  brakmoor_link(${target} PRIVATE ${ARG_LIBS})
  set(labels ${ARG_LABELS})
  gtest_discover_tests(${target}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;BRAKMOOR_ASSETS=${BRAKMOOR_ASSET_ROOT}"
               LABELS "${labels}")
endfunction()
