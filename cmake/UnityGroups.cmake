# Unity batches by folder.
#
# CMake's default batching takes a target's sources in list order, so one new
# file shifts every later file into another batch: files of unrelated features
# end up sharing a compiler run, and a file-local constant or a missing
# include breaks a file nobody touched. Here each folder's sources are batched
# only with each other, in name order, in chunks of at most
# MEZALO_UNITY_FOLDER_BATCH files and about MEZALO_UNITY_BATCH_BYTES of
# source: a new file changes the batches of its own folder and nothing else.
# The chunks are cut over every source file of the folder on disk, so a file
# keeps its group in every target that lists it.

set(MEZALO_UNITY_FOLDER_BATCH 16 CACHE STRING "Most sources of one folder in one unity batch")
# Most source bytes in one batch: a batch's compile time grows with the code
# it holds, and a batch of large test files under the sanitizers took minutes
# on one core. About 60 KB (1,500 lines of tests) compiles in well under a
# minute there.
set(MEZALO_UNITY_BATCH_BYTES 60000 CACHE STRING "Most source bytes in one unity batch")

# The batch index of each source of a folder, in name order: as few batches
# as the byte and file limits allow, each a run of neighbouring files, cut
# where the running size crosses an even share (a file goes to the batch its
# middle falls in), so the batches are about equal in size.
function(_mezalo_unity_folder_chunks folder_sources out_var)
  list(LENGTH folder_sources count)
  set(total 0)
  set(sizes "")
  foreach(source IN LISTS folder_sources)
    file(SIZE "${source}" size)
    list(APPEND sizes ${size})
    math(EXPR total "${total} + ${size}")
  endforeach()
  math(EXPR by_bytes "(${total} + ${MEZALO_UNITY_BATCH_BYTES} - 1) / ${MEZALO_UNITY_BATCH_BYTES}")
  math(EXPR by_files "(${count} + ${MEZALO_UNITY_FOLDER_BATCH} - 1) / ${MEZALO_UNITY_FOLDER_BATCH}")
  set(chunks ${by_bytes})
  if(by_files GREATER chunks)
    set(chunks ${by_files})
  endif()
  if(chunks LESS 1 OR total LESS 1)
    set(chunks 1)
    set(total 1)
  endif()
  set(before 0)
  set(indexes "")
  foreach(size IN LISTS sizes)
    math(EXPR chunk "(2 * ${before} + ${size}) * ${chunks} / (2 * ${total})")
    if(chunk GREATER_EQUAL chunks)
      math(EXPR chunk "${chunks} - 1")
    endif()
    list(APPEND indexes ${chunk})
    math(EXPR before "${before} + ${size}")
  endforeach()
  set(${out_var} "${indexes}" PARENT_SCOPE)
endfunction()

function(_mezalo_unity_group_of source_abs out_var)
  cmake_path(GET source_abs PARENT_PATH folder)
  string(MD5 folder_key "${folder}")
  get_property(known GLOBAL PROPERTY _mezalo_unity_${folder_key} SET)
  if(NOT known)
    file(GLOB folder_sources LIST_DIRECTORIES false "${folder}/*.cpp")
    list(SORT folder_sources)
    set_property(GLOBAL PROPERTY _mezalo_unity_${folder_key} "${folder_sources}")
    _mezalo_unity_folder_chunks("${folder_sources}" indexes)
    set_property(GLOBAL PROPERTY _mezalo_unity_chunks_${folder_key} "${indexes}")
  endif()
  get_property(folder_sources GLOBAL PROPERTY _mezalo_unity_${folder_key})
  get_property(indexes GLOBAL PROPERTY _mezalo_unity_chunks_${folder_key})
  list(FIND folder_sources "${source_abs}" index)
  if(index LESS 0)
    # Generated or out-of-tree: in its folder's first batch.
    set(chunk 0)
  else()
    list(GET indexes ${index} chunk)
  endif()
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
