# Build speed. Compiling here is bound by headers: a Windows source of a few lines reads some 57,000
# lines of platform headers, a test as many again from GoogleTest. Two measures, applied to every
# target of ours after all folders are added (kova_speed_up_build at the end of the top-level
# CMakeLists.txt), so that no folder has to ask for them:
#
# - Precompiled headers. Each target gets one of a few sets of platform and library headers,
#   chosen by what it links: the DirectShow base classes (dsbase), the framework (kfw) on Windows,
#   GoogleTest. Each set is compiled once, in a small target of its own (kova_pch_<set>), and the
#   targets of that set reuse it (REUSE_FROM): all of them share the compiler flags that a
#   precompiled header must match (-Winvalid-pch says so when one does not). The sets hold system
#   and library headers only, never our own: each source still includes what it uses.
# - Unity builds (KOVA_UNITY_BUILD): the sources of a target compiled in batches, so the headers
#   are read once per batch. Some sources are compiled on their own (KOVA_UNITY_ALONE): those whose
#   file-scope names (static, anonymous namespace, macros, using-directives) another source of the
#   target shares, which in one batch would clash or, worse, overload each other quietly; and in
#   static libraries those with static initializers or with references that only some programs
#   resolve: the linker takes from an archive only the members a program needs, and a batch must
#   not bring such a source into programs that never took it.
#
# -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON -DKOVA_UNITY_BUILD=OFF compiles every source on its own,
# as a check that each one includes what it uses.

option(KOVA_UNITY_BUILD "Compile the sources of each target in batches" ON)
set(KOVA_UNITY_BATCH_SIZE 8 CACHE STRING "Sources per unity batch")

# Sources compiled alone:
# - in static libraries, those with static initializers (x86_64-w64-mingw32-objdump -h shows a .ctors
#   section) and those referring to what only a module defines (the module's filter templates);
set(KOVA_UNITY_ALONE
  dshowflt/Base/DllEntry.cpp
  dshowflt/Base/DllSetup.cpp
  dshowflt/Common/FilterModuleRegistration.cpp
  framework/ui/KfwMessages.cpp
  vexora/filters/tests/AviTestPlans.cpp
  vx/ui/CKeldraHotkeyMessage.cpp
)
# - those that share a file-scope name with another source of the same target (cmake/unity-names.py
#   lists such names from the compile commands of a tree configured with -DKOVA_UNITY_BUILD=OFF
#   -DCMAKE_EXPORT_COMPILE_COMMANDS=ON).
list(APPEND KOVA_UNITY_ALONE
  dshowflt/Qel/Tamrin/TamrinModule.cpp
  dshowflt/Qel/Ulvade/UlvadeModule.cpp
  dshowflt/Qel/core/tests/QelDecoderTest.cpp
  dshowflt/Qel/core/tests/QelGoldenFrameTest.cpp
  dshowflt/Torvex/CFinderTool.cpp
  dshowflt/Torvex/CRgnWnd.cpp
  framework/ui/tests/MessageMapTest.cpp
  kits/tests/SubjectTest.cpp
  screen-codec/Pallox/PalloxModule.cpp
  screen-codec/Quenby/QuenbyModule.cpp
  screen-codec/core/ScrPngWriter.cpp
  screen-codec/core/ScrRectSearch.cpp
  screen-codec/tests/ScrFilterGraphTest.cpp
  vexora/capture/tests/CodecRecordingTests.cpp
  vexora/capture/tests/ErrorTests.cpp
  vexora/capture/tests/PreviewTests.cpp
  vexora/capture/tests/RecordingTests.cpp
  vexora/filters/tests/WaveInTests.cpp
  vx/controls/CVxMaskEdit.cpp
  vx/controls/CVxValueCombo.cpp
  vx/controls/CVxVolumeSlider.cpp
  vx/controls/tests/SpinValueComboTest.cpp
  vx/controls/tests/ToolBarCtrlTest.cpp
  vx/controls/tests/VolumeSliderStaticTest.cpp
  vx/tests/ObserverTest.cpp
  vx/tests/ShellFileOperationTest.cpp
)

# Sources compiled with neither measure, as before them: in these GCC 12's array-bounds check
# misreads the copy of a wide string literal or buffer into a std::wstring, depending on what it
# inlines, which both a batch and the order of declarations in a precompiled header change.
set(KOVA_SPEED_PLAIN
  dshowflt/Common/tests/RegistrationTests.cpp
  dshowflt/Qel/filtertests/SpeechModuleTests.cpp
)

# The header sets. Standard library headers that most sources use ride along.
set(_kova_pch_std <algorithm> <cstdint> <cstring> <memory> <new> <string> <vector>)
set(KOVA_PCH_DSHOW <windows.h> <ole2.h> <olectl.h> <dshow.h> <control.h> <uuids.h> <evcode.h> <vfwmsgs.h>
  <amvideo.h> ${_kova_pch_std})
set(KOVA_PCH_WINDOWS <windows.h> <commctrl.h> ${_kova_pch_std})
set(KOVA_PCH_TEST <gtest/gtest.h> ${_kova_pch_std})
# A target that reuses a set compiles its C sources (the identifiers generated from IDL files) with
# the set's C header, which only the system's declarations are in.
if(KOVA_WINDOWS)
  set(KOVA_PCH_C <windows.h>)
else()
  set(KOVA_PCH_C <stddef.h>)
endif()

# Every target defined in <dir> and the folders of our tree below it (GoogleTest keeps its own).
function(_kova_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    cmake_path(IS_PREFIX CMAKE_SOURCE_DIR ${sub} ours)
    if(ours)
      _kova_targets_below(${sub} below)
      list(APPEND targets ${below})
    endif()
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The targets <target> links, directly or through other targets.
function(_kova_link_closure target out)
  set(seen)
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue t)
    foreach(prop LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(libs ${t} ${prop})
      foreach(lib IN LISTS libs)
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
        if(TARGET ${lib} AND NOT lib IN_LIST seen)
          list(APPEND seen ${lib})
          list(APPEND queue ${lib})
        endif()
      endforeach()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# The target that compiles header set <pch_set> (created on first use), with its C header when
# <with_c> (a target of the set has C sources).
function(_kova_pch_provider pch_set headers with_c out)
  set(provider kova_pch_${pch_set})
  set(anchor ${CMAKE_BINARY_DIR}/kova_pch/${pch_set})
  if(NOT TARGET ${provider})
    # Written only when it changes, so that configuring again rebuilds nothing.
    file(CONFIGURE OUTPUT ${anchor}.cpp @ONLY
         CONTENT "// Compiles the precompiled header set ${pch_set}; the object is not linked.\n")
    add_library(${provider} OBJECT ${anchor}.cpp)
    foreach(header IN LISTS headers)
      string(REPLACE ">" "$<ANGLE-R>" header "${header}")
      target_precompile_headers(${provider} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:${header}>")
    endforeach()
    foreach(header IN LISTS KOVA_PCH_C)
      string(REPLACE ">" "$<ANGLE-R>" header "${header}")
      target_precompile_headers(${provider} PRIVATE "$<$<COMPILE_LANGUAGE:C>:${header}>")
    endforeach()
    if(pch_set MATCHES "^test")
      target_link_libraries(${provider} PRIVATE gtest)
    endif()
  endif()
  get_target_property(provider_sources ${provider} SOURCES)
  if(with_c AND NOT ${anchor}.c IN_LIST provider_sources)
    file(CONFIGURE OUTPUT ${anchor}.c @ONLY
         CONTENT "/* Compiles the C header of the precompiled header set ${pch_set}. */\n")
    target_sources(${provider} PRIVATE ${anchor}.c)
  endif()
  set(${out} ${provider} PARENT_SCOPE)
endfunction()

function(kova_speed_up_build)
  foreach(source IN LISTS KOVA_UNITY_ALONE KOVA_SPEED_PLAIN)
    list(APPEND alone ${CMAKE_SOURCE_DIR}/${source})
  endforeach()
  foreach(source IN LISTS KOVA_SPEED_PLAIN)
    list(APPEND plain ${CMAKE_SOURCE_DIR}/${source})
  endforeach()
  _kova_targets_below(${CMAKE_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    set(with_c OFF)
    foreach(source IN LISTS sources)
      if(source MATCHES "\\.c$|KOVA_IDL_IDS")
        set(with_c ON)
      endif()
      get_filename_component(path ${source} ABSOLUTE BASE_DIR ${source_dir})
      if(path IN_LIST alone)
        set_source_files_properties(${path} DIRECTORY ${source_dir} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
      if(path IN_LIST plain)
        set_source_files_properties(${path} DIRECTORY ${source_dir} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
      endif()
    endforeach()
    if(KOVA_UNITY_BUILD)
      set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${KOVA_UNITY_BATCH_SIZE})
      # A source included into a batch reads to GCC as a header, whose classes should not derive
      # from types of an anonymous namespace; in a source that is no fault.
      target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
    endif()

    _kova_link_closure(${target} links)
    set(pch_set)
    set(headers)
    if(KOVA_WINDOWS AND (target STREQUAL dsbase OR dsbase IN_LIST links))
      set(pch_set dshow)
      set(headers ${KOVA_PCH_DSHOW})
    elseif(KOVA_WINDOWS AND (target STREQUAL kfw OR kfw IN_LIST links))
      set(pch_set windows)
      set(headers ${KOVA_PCH_WINDOWS})
    endif()
    if(gtest IN_LIST links OR gtest_main IN_LIST links)
      set(pch_set test${pch_set})
      list(PREPEND headers ${KOVA_PCH_TEST})
    endif()
    if(pch_set)
      _kova_pch_provider(${pch_set} "${headers}" ${with_c} provider)
      set_target_properties(${target} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM ${provider})
    endif()
  endforeach()
endfunction()
