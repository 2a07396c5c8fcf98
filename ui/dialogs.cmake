target_sources(quorvel_ui PRIVATE
  form3.h form3.cpp
  form4.h form4.cpp
  platform/dialog_frame.h platform/dialog_frame.cpp
  platform/focus_button.h platform/focus_button.cpp
  platform/common_dialog.h platform/common_dialog.cpp
  platform/app_help_file.h platform/app_help_file.cpp
  platform/help_file_reader.h platform/help_file_reader.cpp
  platform/help_page.h platform/help_page.cpp
  platform/help_pictures.h platform/help_pictures.cpp
  platform/help_viewer.h platform/help_viewer.cpp
  platform/help_window_place.h platform/help_window_place.cpp)
target_link_libraries(quorvel_ui PUBLIC quorvel_help_document)

# Where an installed game's help file lies, seen from the program's folder.
file(RELATIVE_PATH help_from_program "/${CMAKE_INSTALL_BINDIR}" "/${CMAKE_INSTALL_DATADIR}/quorvel")
target_compile_definitions(quorvel_ui PRIVATE QUORVEL_HELP_FROM_PROGRAM="${help_from_program}")
