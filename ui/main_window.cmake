# The main window Form1: its board grids and tile holders, the ring, the
# record box, the message box, the game's fonts, and how assistive tools
# see the window.
target_sources(quorvel_ui PRIVATE
  twips.h
  accessibility.h accessibility.cpp
  accessible_board.h accessible_board.cpp
  app_fonts.h app_fonts.cpp
  background_area.h background_area.cpp
  cell_grid.h cell_grid.cpp
  circle_shape.h circle_shape.cpp
  display_check.h display_check.cpp
  form1.h form1.cpp
  grid_geometry.h grid_geometry.cpp
  image_cell.h image_cell.cpp
  message_box.h message_box.cpp
  record_box.h record_box.cpp
  visible_qtext.h visible_qtext.cpp

  screen_pictures.h screen_pictures.cpp
  window_pictures.h window_pictures.cpp)
