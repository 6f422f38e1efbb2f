# ccache where it is installed, unless a launcher was given. Precompiled headers change under
# ccache's feet, so it is told which of its checks to relax for them (env keeps the user's
# launcher line a plain "ccache" in the cache).
function(lumora_use_ccache)
  foreach(lang C CXX)
    set(launcher "${CMAKE_${lang}_COMPILER_LAUNCHER}")
    if(NOT launcher)
      find_program(LUMORA_CCACHE_PROGRAM ccache)
      if(NOT LUMORA_CCACHE_PROGRAM)
        return()
      endif()
      set(launcher "${LUMORA_CCACHE_PROGRAM}")
    endif()
    list(GET launcher 0 first)
    get_filename_component(first "${first}" NAME)
    if(first STREQUAL "ccache")
      # Paths are hashed relative to the tree, so a clone in another folder (CI's) reuses what
      # this one compiled. Qt's test module's source folder is defined again the same in every
      # clone after its own definition (lumora_test_dir), so the first is left out of the hash.
      set(env_vars CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1
          "CCACHE_IGNOREOPTIONS=-DQT_TESTCASE_SOURCEDIR=*")
      if(LUMORA_PCH)
        list(APPEND env_vars
             CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime)
      endif()
      set(launcher env ${env_vars} ${launcher})
    endif()
    set(CMAKE_${lang}_COMPILER_LAUNCHER "${launcher}" PARENT_SCOPE)
  endforeach()
endfunction()

# The heavy headers nearly every file of a kind includes, compiled once per target.
set(LUMORA_QT_CORE_PCH <QtCore/QObject> <QtCore/QString>)
set(LUMORA_QT_PCH ${LUMORA_QT_CORE_PCH} <QtGui/QPainter> <QtGui/QPixmap> <QtWidgets/QWidget>
    <QtWidgets/QDialog>)
set(LUMORA_TEST_PCH <gtest/gtest.h> <gmock/gmock.h>)
function(lumora_pch target)
  if(LUMORA_PCH)
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

# One static library per layer, its sources found by glob so that a new file needs no CMake edit.
# lumora_layer(NAME DIR [QT] [EXCLUDE subdir...] [LINK libs...])
function(lumora_layer name dir)
  cmake_parse_arguments(L "QT" "" "EXCLUDE;LINK" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${dir}/*.cpp ${dir}/*.h ${dir}/*.qrc)
  foreach(ex IN LISTS L_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "^${dir}/${ex}/")
  endforeach()
  set(has_cpp FALSE)
  foreach(s IN LISTS srcs)
    if(s MATCHES "\\.cpp$")
      set(has_cpp TRUE)
    endif()
  endforeach()
  if(NOT has_cpp)
    list(APPEND srcs ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${L_LINK} Threads::Threads)
  if(L_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON AUTORCC ON)
    if("Qt6::Widgets" IN_LIST L_LINK)
      lumora_pch(${name} ${LUMORA_QT_PCH})
    else()
      lumora_pch(${name} ${LUMORA_QT_CORE_PCH})
    endif()
  endif()
endfunction()

# A test executable per folder of tests/, discovered by ctest.
# lumora_test_dir(NAME DIR [QT] [LABELS l...] LINK libs...)
# Sets VAR to FALSE when one of the lumora_ libraries named is not built in this configuration
# (the GUI layers with LUMORA_GUI off), so tests and fuzz targets of those layers are left out
# rather than failing the build.
function(lumora_layers_built var)
  foreach(lib IN LISTS ARGN)
    if(lib MATCHES "^lumora_" AND NOT TARGET ${lib})
      set(${var} FALSE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${var} TRUE PARENT_SCOPE)
endfunction()

function(lumora_test_dir name dir)
  cmake_parse_arguments(T "QT" "" "LINK;LABELS" ${ARGN})
  lumora_layers_built(built ${T_LINK})
  if(NOT built)
    return()
  endif()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${T_LINK} lumora_test_support GTest::gmock)
  if(T_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(${name} PRIVATE lumora_qt_test_main Qt6::Test)
    # Qt's test module defines the test's folders on every file. No test uses them, and the
    # same value in every clone lets a cached object or precompiled header serve any clone
    # (gcc refuses a precompiled header made under another value).
    set_target_properties(${name} PROPERTIES QT_TESTCASE_BUILDDIR ".")
    target_compile_options(${name} PRIVATE -UQT_TESTCASE_SOURCEDIR -DQT_TESTCASE_SOURCEDIR=".")
    lumora_pch(${name} ${LUMORA_TEST_PCH} ${LUMORA_QT_PCH} <QtTest/QTest>)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
    lumora_pch(${name} ${LUMORA_TEST_PCH})
  endif()
  set(props ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  if(T_LABELS)
    list(APPEND props LABELS "${T_LABELS}")
  endif()
  # One target per label builds just the executables a labelled run needs (the ThreadSanitizer
  # tree builds lumora_label_threads, not everything).
  foreach(label IN LISTS T_LABELS)
    if(NOT TARGET lumora_label_${label})
      add_custom_target(lumora_label_${label})
    endif()
    add_dependencies(lumora_label_${label} ${name})
  endforeach()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ${props})
endfunction()

# Gives every library of ours that TARGET links, directly or through another, libFuzzer's
# coverage counters and ASan/UBSan, so that the fuzzer is steered by the code under test and a
# memory error inside it is caught. Whatever links such a library gets the sanitizer runtimes.
# Libraries from the system (Qt, cJSON, hidapi) stay as they are.
function(lumora_fuzz_instrument target)
  get_target_property(libs ${target} LINK_LIBRARIES)
  if(NOT libs)
    return()
  endif()
  foreach(lib IN LISTS libs)
    if(NOT TARGET ${lib})
      continue()
    endif()
    get_target_property(type ${lib} TYPE)
    get_target_property(imported ${lib} IMPORTED)
    if(imported OR NOT type STREQUAL "STATIC_LIBRARY")
      continue()
    endif()
    get_target_property(done ${lib} LUMORA_FUZZ_INSTRUMENTED)
    if(done)
      continue()
    endif()
    set_target_properties(${lib} PROPERTIES LUMORA_FUZZ_INSTRUMENTED TRUE)
    target_compile_options(${lib} PRIVATE ${LUMORA_FUZZ_FLAGS} -fsanitize=fuzzer-no-link)
    target_link_options(${lib} INTERFACE ${LUMORA_FUZZ_FLAGS})
    lumora_fuzz_instrument(${lib})
  endforeach()
endfunction()

# A fuzz target: built with libFuzzer under clang when LUMORA_FUZZ is on; always built as a
# replay program that runs every file of its checked-in corpus, so CI exercises the corpus.
# A dictionary of the format's keys and markers, when the target has one, lies beside it as
# dict; tools/fuzz.sh hands it to libFuzzer.
# lumora_fuzzer(NAME SOURCE CORPUS_DIR LINK libs...)
set(LUMORA_FUZZ_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined
    -fno-omit-frame-pointer)
function(lumora_fuzzer name source corpus)
  cmake_parse_arguments(F "" "" "LINK" ${ARGN})
  lumora_layers_built(built ${F_LINK})
  if(NOT built)
    return()
  endif()
  add_executable(${name}_replay ${source} ${PROJECT_SOURCE_DIR}/tests/fuzz/ReplayMain.cpp)
  target_link_libraries(${name}_replay PRIVATE ${F_LINK})
  add_test(NAME ${name}_corpus COMMAND ${name}_replay ${corpus})
  set_tests_properties(${name}_corpus PROPERTIES LABELS "fuzz")
  if(LUMORA_FUZZ)
    add_executable(${name} ${source})
    target_compile_options(${name} PRIVATE ${LUMORA_FUZZ_FLAGS} -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE ${LUMORA_FUZZ_FLAGS} -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE ${F_LINK})
    lumora_fuzz_instrument(${name})
  endif()
endfunction()
