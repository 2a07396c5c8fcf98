target_sources(quorvel_ui PRIVATE
  form3.h form3.cpp
  form4.h form4.cpp
  platform/common_dialog.h platform/common_dialog.cpp
  platform/app_help_file.h platform/app_help_file.cpp
  platform/help_viewer.h platform/help_viewer.cpp)
