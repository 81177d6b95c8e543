# Unity batches: a target's sources compiled a few at a time in one translation unit, so that
# the shared headers (the JSON type, the value and store headers, GoogleTest) are parsed and
# their templates instantiated once per batch rather than once per file. A cold build of the
# core, its operations and its tests costs about a third of the CPU time it did file by file.
#
# The batches are made per folder, in file name order, so that a file added to a folder changes
# that folder's batches only. Each batch includes its files by a path relative to the batch
# itself, never an absolute one, so that a second checkout reuses the compiler cache.
#
# A file stays apart (compiled alone, as before) when it is named in KEEP_APART (or lies in a
# folder named there), when it has
# compile definitions or options of its own, or when it is generated. A file joins KEEP_APART
# when its file-local names (anonymous namespace, static functions, macros) clash with those
# of another file of its folder; the compiler says which.
#
# Configure with -DVORLANE_UNITY=OFF to compile every file alone (the same objects as before,
# for a debugger or a quick edit-compile loop on one file).
option(VORLANE_UNITY "Compile the core, its operations and its tests in unity batches" ON)

# vorlane_unity_batches(<target> <files per batch> [DEPTH <levels>]
#                       [FOLDER_SIZES <folder> <files per batch>...] [KEEP_APART <file>...])
# DEPTH groups the files by their first <levels> folders below the target's folder (every
# folder apart when absent). FOLDER_SIZES gives a folder (relative to the target's folder, as
# DEPTH groups it) batches of another size: a folder of heavy files in smaller batches, so that
# none of them is much longer than the others. Paths in KEEP_APART are relative to the calling
# CMakeLists.txt.
function(vorlane_unity_batches target size)
  if(NOT VORLANE_UNITY)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 2 unity "" "DEPTH" "FOLDER_SIZES;KEEP_APART")
  list(LENGTH unity_FOLDER_SIZES pair_count)
  math(EXPR odd "${pair_count} % 2")
  if(odd)
    message(FATAL_ERROR "vorlane_unity_batches(${target}): FOLDER_SIZES takes pairs of a folder and a size")
  endif()
  set(apart)
  foreach(file IN LISTS unity_KEEP_APART)
    get_filename_component(file "${file}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    if(NOT EXISTS "${file}")
      message(FATAL_ERROR "vorlane_unity_batches(${target}): KEEP_APART names ${file}, which does not exist")
    endif()
    if(IS_DIRECTORY "${file}")
      string(APPEND file "/")
    endif()
    list(APPEND apart "${file}")
  endforeach()

  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(batch_dir "${CMAKE_CURRENT_BINARY_DIR}/unity/${target}")
  set(folders)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$" OR source MATCHES "^\\$<")
      continue()
    endif()
    get_filename_component(source "${source}" ABSOLUTE BASE_DIR "${source_dir}")
    file(RELATIVE_PATH from_binary "${CMAKE_BINARY_DIR}" "${source}")
    if(NOT from_binary MATCHES "^\\.\\./" OR source IN_LIST apart)
      continue()
    endif()
    set(in_apart_folder FALSE)
    foreach(folder IN LISTS apart)
      string(FIND "${source}" "${folder}" at)
      if(folder MATCHES "/$" AND at EQUAL 0)
        set(in_apart_folder TRUE)
      endif()
    endforeach()
    if(in_apart_folder)
      continue()
    endif()
    get_source_file_property(definitions "${source}" COMPILE_DEFINITIONS)
    get_source_file_property(options "${source}" COMPILE_OPTIONS)
    if(definitions OR options)
      continue()
    endif()
    file(RELATIVE_PATH relative_dir "${source_dir}" "${source}")
    get_filename_component(relative_dir "${relative_dir}" DIRECTORY)
    if(unity_DEPTH)
      string(REPLACE "/" ";" levels "${relative_dir}")
      list(LENGTH levels level_count)
      if(level_count GREATER unity_DEPTH)
        list(SUBLIST levels 0 ${unity_DEPTH} levels)
        list(JOIN levels "/" relative_dir)
      endif()
    endif()
    string(MAKE_C_IDENTIFIER "dir_${relative_dir}" folder)
    if(NOT folder IN_LIST folders)
      list(APPEND folders ${folder})
      set(files_${folder})
      set(relative_dir_${folder} "${relative_dir}")
    endif()
    list(APPEND files_${folder} "${source}")
  endforeach()

  set(batches)
  foreach(folder IN LISTS folders)
    set(files ${files_${folder}})
    list(LENGTH files count)
    if(count LESS 2)
      continue()
    endif()
    list(SORT files)
    set(folder_size ${size})
    list(FIND unity_FOLDER_SIZES "${relative_dir_${folder}}" at)
    if(at GREATER_EQUAL 0)
      math(EXPR at "${at} + 1")
      list(GET unity_FOLDER_SIZES ${at} folder_size)
    endif()
    # As many batches as needed, the files shared evenly between them.
    math(EXPR batch_count "(${count} + ${folder_size} - 1) / ${folder_size}")
    math(EXPR last "${batch_count} - 1")
    foreach(batch RANGE ${last})
      math(EXPR first "${batch} * ${count} / ${batch_count}")
      math(EXPR end "(${batch} + 1) * ${count} / ${batch_count}")
      string(REGEX REPLACE "^dir_" "" name "${folder}")
      if(name STREQUAL "")
        set(name "top")
      endif()
      set(batch_file "${batch_dir}/${name}_${batch}.cpp")
      # One line: rewording it never changes what is compiled, nor misses the compiler cache.
      set(content "// Generated by vorlane_unity_batches() in cmake/Unity.cmake: sources of one folder compiled together. A redefinition between two of them: add one to KEEP_APART where the target calls vorlane_unity_batches(), or configure with -DVORLANE_UNITY=OFF.\n")
      math(EXPR end_index "${end} - 1")
      foreach(index RANGE ${first} ${end_index})
        list(GET files ${index} file)
        file(RELATIVE_PATH include "${batch_dir}" "${file}")
        string(APPEND content "#include \"${include}\"\n")
        set_source_files_properties("${file}" PROPERTIES HEADER_FILE_ONLY ON)
      endforeach()
      file(CONFIGURE OUTPUT "${batch_file}" CONTENT "${content}" @ONLY)
      list(APPEND batches "${batch_file}")
    endforeach()
  endforeach()
  # Batches left from an earlier layout would only mislead a reader of the build folder.
  file(GLOB stale "${batch_dir}/*.cpp")
  foreach(batch_file IN LISTS stale)
    if(NOT batch_file IN_LIST batches)
      file(REMOVE "${batch_file}")
    endif()
  endforeach()
  target_sources(${target} PRIVATE ${batches})
endfunction()
