# What a Windows host is deployed with: `cmake --install build-win64 --prefix DIR` fills DIR,
# flat, with everything r14quartos.dll needs, to be copied into the host program's folder
# (Windows looks for a DLL's own dependencies beside the program, not beside the DLL):
#   r14quartos.dll, r14.exe and r14quartos.h;
#   every DLL these and the plugins below import from the Windows libraries' prefix and the
#   mingw runtime (Qt6Core, Qt6Gui, Qt6Widgets, Qt6Sql, Qt6PrintSupport, sqlite3, libcrypto,
#   HarfBuzz, libdeflate, libxlsxwriter, minizip, zlib1, libstdc++-6, libgcc_s_seh-1,
#   libwinpthread-1), found by the imports themselves rather than listed by hand;
#   Qt's plugins, in the folders Qt looks for them beside the program: platforms/qwindows.dll
#   (offscreen: qoffscreen.dll, for runs without a desktop), sqldrivers/qsqlite.dll and
#   qsqlodbc.dll, styles/qwindowsvistastyle.dll (Qt 6 prints through Qt6PrintSupport.dll
#   itself, without a plugin);
#   translations/qtbase_pt_BR.qm and qt.conf, which points Qt at the folder for both.
# Linux installs into the system's folders instead (cmake/install.cmake).
if(NOT WIN32)
  return()
endif()

set(R14_QT_PLUGIN_DIR ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS})
set(R14_DEPLOYED_PLUGINS platforms/qwindows.dll platforms/qoffscreen.dll sqldrivers/qsqlite.dll
                         sqldrivers/qsqlodbc.dll styles/qwindowsvistastyle.dll)

# The mingw runtime's folders, as the compiler itself names them.
set(R14_DEPENDENCY_DIRS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS} ${R14_WIN64_PREFIX}/bin)
foreach(runtime libstdc++-6.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
                  OUTPUT_VARIABLE runtime_path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${runtime_path}")
    message(FATAL_ERROR "windows_deployment: ${CMAKE_CXX_COMPILER} does not know where ${runtime} is")
  endif()
  get_filename_component(runtime_dir ${runtime_path} DIRECTORY)
  list(APPEND R14_DEPENDENCY_DIRS ${runtime_dir})
endforeach()
list(REMOVE_DUPLICATES R14_DEPENDENCY_DIRS)

install(FILES $<TARGET_FILE:r14quartos> $<TARGET_FILE:r14> ${PROJECT_SOURCE_DIR}/src/host/r14quartos.h
        DESTINATION .)
set(plugin_files)
foreach(plugin ${R14_DEPLOYED_PLUGINS})
  get_filename_component(folder ${plugin} DIRECTORY)
  install(FILES ${R14_QT_PLUGIN_DIR}/${plugin} DESTINATION ${folder})
  list(APPEND plugin_files ${R14_QT_PLUGIN_DIR}/${plugin})
endforeach()
install(FILES ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS}/qtbase_pt_BR.qm DESTINATION translations)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/deployment/qt.conf CONTENT
  "[Paths]\nPrefix = .\nPlugins = .\nTranslations = translations\n")
install(FILES ${CMAKE_BINARY_DIR}/deployment/qt.conf DESTINATION .)

# The imported DLLs, read from the files' import tables with the cross objdump. CMake gives
# Windows names in lower case, which this file system does not match to Qt6Core.dll, so what
# it leaves unresolved is looked for again by name in any case; what none of the folders
# holds is the system's own (KERNEL32.dll, ODBC32.dll, ...) and stays out.
install(CODE "
  set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
  set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
  set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND \"${CMAKE_OBJDUMP}\")
  set(r14_files \"$<TARGET_FILE:r14quartos>\" ${plugin_files})
  set(r14_found)
  while(r14_files)
    file(GET_RUNTIME_DEPENDENCIES
      EXECUTABLES \"$<TARGET_FILE:r14>\"
      LIBRARIES \${r14_files}
      DIRECTORIES ${R14_DEPENDENCY_DIRS}
      RESOLVED_DEPENDENCIES_VAR r14_resolved
      UNRESOLVED_DEPENDENCIES_VAR r14_unresolved)
    set(r14_files)
    foreach(name \${r14_unresolved})
      foreach(dir ${R14_DEPENDENCY_DIRS})
        file(GLOB r14_candidates \"\${dir}/*.dll\")
        foreach(candidate \${r14_candidates})
          get_filename_component(candidate_name \${candidate} NAME)
          string(TOLOWER \${candidate_name} candidate_name)
          list(FIND r14_found \${candidate} known)
          if(candidate_name STREQUAL name AND known EQUAL -1)
            list(APPEND r14_found \${candidate})
            list(APPEND r14_files \${candidate}) # its own imports are read in the next round
          endif()
        endforeach()
      endforeach()
    endforeach()
    list(APPEND r14_found \${r14_resolved})
  endwhile()
  list(REMOVE_DUPLICATES r14_found)
  file(INSTALL \${r14_found} DESTINATION \"\${CMAKE_INSTALL_PREFIX}\" FOLLOW_SYMLINK_CHAIN)
")
