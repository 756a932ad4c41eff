# Unity batches by folder.
#
# CMake's default batching takes a target's sources in list order, so one new
# file shifts every later file into another batch: files of unrelated features
# end up sharing a compiler run, and a file-local constant or a missing
# include breaks a file nobody touched. Here each folder's sources are batched
# only with each other, in name order, in chunks of at most
# MEZALO_UNITY_FOLDER_BATCH files: a new file changes the batches of its own
# folder and nothing else. The chunks are cut over every source file of the
# folder on disk, so a file keeps its group in every target that lists it.

set(MEZALO_UNITY_FOLDER_BATCH 16 CACHE STRING "Most sources of one folder in one unity batch")

function(_mezalo_unity_group_of source_abs out_var)
  cmake_path(GET source_abs PARENT_PATH folder)
  string(MD5 folder_key "${folder}")
  get_property(known GLOBAL PROPERTY _mezalo_unity_${folder_key} SET)
  if(NOT known)
    file(GLOB folder_sources LIST_DIRECTORIES false "${folder}/*.cpp")
    list(SORT folder_sources)
    set_property(GLOBAL PROPERTY _mezalo_unity_${folder_key} "${folder_sources}")
  endif()
  get_property(folder_sources GLOBAL PROPERTY _mezalo_unity_${folder_key})
  list(FIND folder_sources "${source_abs}" index)
  if(index LESS 0)
    # Generated or out-of-tree: alone in its folder's last chunk.
    set(index 0)
  endif()
  list(LENGTH folder_sources count)
  if(count LESS 1)
    set(count 1)
  endif()
  math(EXPR chunks "(${count} + ${MEZALO_UNITY_FOLDER_BATCH} - 1) / ${MEZALO_UNITY_FOLDER_BATCH}")
  if(chunks LESS 1)
    set(chunks 1)
  endif()
  # Even chunks: 20 files give two batches of 10, not 16 and 4.
  math(EXPR chunk "${index} * ${chunks} / ${count}")
  file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${folder}")
  string(MAKE_C_IDENTIFIER "u_${rel}_${chunk}" group)
  set(${out_var} "${group}" PARENT_SCOPE)
endfunction()

function(_mezalo_unity_group_targets_in dir)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(unity ${target} UNITY_BUILD)
    if(NOT unity)
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(target_dir ${target} SOURCE_DIR)
    foreach(source IN LISTS sources)
      if(source MATCHES "\\$<" OR NOT source MATCHES "\\.cpp$")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${target_dir}" NORMALIZE OUTPUT_VARIABLE source_abs)
      _mezalo_unity_group_of("${source_abs}" group)
      set_source_files_properties("${source_abs}" DIRECTORY "${target_dir}" PROPERTIES UNITY_GROUP "${group}")
    endforeach()
    set_target_properties(${target} PROPERTIES UNITY_BUILD_MODE GROUP)
  endforeach()
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _mezalo_unity_group_targets_in("${sub}")
  endforeach()
endfunction()

# Called once, deferred to the end of the top folder, when every target exists.
function(mezalo_group_unity_sources)
  if(MEZALO_UNITY)
    _mezalo_unity_group_targets_in("${CMAKE_SOURCE_DIR}")
  endif()
endfunction()
