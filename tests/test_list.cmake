# The unit and widget test programs, one list for the Linux build and the Windows cross
# build: name, source (under tests/), the libraries each links and, for some, the prefix of
# their test names.
set(brimtal_unit_tests
  "texts_test|texts_test.cpp|brimtal_texts,brimtal_platform"
  "language_words_test|language_words_test.cpp|brimtal_texts"
  "captions_test|captions_test.cpp|brimtal_app"
  "settings_test|settings_test.cpp|brimtal_settings"
  "geometry_test|geometry_test.cpp|brimtal_geometry"
  "length_units_test|length_units_test.cpp|brimtal_geometry"
  "readings_test|readings_test.cpp|brimtal_geometry"
  "shape_test|shape_test.cpp|brimtal_geometry"
  "correction_residual_test|correction_residual_test.cpp|brimtal_correction|correction."
  "correction_smoothing_test|correction_smoothing_test.cpp|brimtal_correction|correction."
  "correction_table_test|correction_table_test.cpp|brimtal_correction|correction."
  "correction_format_test|correction_format_test.cpp|brimtal_correction|correction."
  "correction_writing_test|correction_writing_test.cpp|brimtal_correction|correction."
  "inch_correction_test|inch_correction_test.cpp|brimtal_correction|correction."
  "correction_simulation_test|correction_simulation_test.cpp|brimtal_correction|correction."
  "record_test|record_test.cpp|brimtal_report"
  "report_test|report_test.cpp|brimtal_report"
  "shape_protocol_test|shape_protocol_test.cpp|brimtal_report"
  "inch_protocol_test|inch_protocol_test.cpp|brimtal_report"
  "inch_shape_test|inch_shape_test.cpp|brimtal_report"
  "measuring_sheet_test|measuring_sheet_test.cpp|brimtal_session"
  "row_texts_test|row_texts_test.cpp|brimtal_session"
  "capability_view_test|capability_view_test.cpp|brimtal_session|history."
  "session_test|session_test.cpp|brimtal_session"
  "inch_history_test|inch_history_test.cpp|brimtal_session"
  "inch_session_test|inch_session_test.cpp|brimtal_session,brimtal_history_sqlite"
  "grinder_correction_test|grinder_correction_test.cpp|brimtal_session"
  "correction_effects_test|correction_effects_test.cpp|brimtal_session|history."
  "shop_preferences_test|shop_preferences_test.cpp|brimtal_session"
  "diameter_entry_test|diameter_entry_test.cpp|brimtal_session"
  "table_file_texts_test|table_file_texts_test.cpp|brimtal_session"
  "window_placement_test|window_placement_test.cpp|brimtal_session"
  "history_test|history_test.cpp|brimtal_history|history."
  "capability_test|capability_test.cpp|brimtal_history|history."
  "control_rules_test|control_rules_test.cpp|brimtal_history|history."
  "roll_life_test|roll_life_test.cpp|brimtal_history|history."
  "qdas_test|qdas_test.cpp|brimtal_qdas|qdas."
  "inch_qdas_test|inch_qdas_test.cpp|brimtal_qdas|qdas."
  "qdas_outbox_test|qdas_outbox_test.cpp|brimtal_session,brimtal_history_sqlite|qdas."
  "history_sqlite_test|history_sqlite_test.cpp|brimtal_history_sqlite,brimtal_session,SQLite::SQLite3|history_sqlite."
  "session_history_test|session_history_test.cpp|brimtal_session,brimtal_history_sqlite,SQLite::SQLite3"
  "shape_session_test|shape_session_test.cpp|brimtal_session,brimtal_history_sqlite"
  "inch_shape_session_test|inch_shape_session_test.cpp|brimtal_session,brimtal_history_sqlite"
  "gauge_test|gauge_test.cpp|brimtal_gauge|gauge."
  "gauge_model_test|gauge_model_test.cpp|brimtal_gauge|gauge."
  "session_gauge_test|session_gauge_test.cpp|brimtal_session"
  "gauge_connection_test|gauge_connection_test.cpp|brimtal_session"
  "pg_binary_copy_test|pg_binary_copy_test.cpp|brimtal_history_server|history_server."
  "pg_connection_test|pg_connection_test.cpp|brimtal_history_server,brimtal_texts|history_server."
  "pg_text_test|pg_text_test.cpp|brimtal_history_server|history_server.")
# Against the scratch PostgreSQL server the suite starts: Linux only, one at a time.
set(brimtal_server_tests
  "postgres_history_test|postgres_history_test.cpp|brimtal_history_server,brimtal_session|history_server."
  "server_sync_test|server_sync_test.cpp|brimtal_session,brimtal_history_server,brimtal_history_sqlite|history_server.")
# Widget tests: the real window on Qt's offscreen platform, with their own main. The
# layout tests' screen is a shop panel's logical 1280 x 720.
set(brimtal_widget_tests window_focus_test window_calculate_test window_measuring_test
                         window_output_test window_layout_test window_history_test plot_test
                         window_shape_test window_capability_test cell_table_model_test
                         window_history_layout_test window_correction_test window_units_test)
set(brimtal_widget_test_screen_window_layout_test 1280x720)
set(brimtal_widget_test_screen_window_units_test 1280x720)
set(brimtal_widget_test_screen_window_history_layout_test 1280x720)
# The window against the scratch PostgreSQL server: Linux only.
set(brimtal_widget_server_tests window_server_test)

# Splits one entry of brimtal_unit_tests into the variables name, source, libraries and
# prefix of the caller.
macro(brimtal_test_entry entry)
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 name)
  list(GET fields 1 source)
  list(GET fields 2 libraries)
  string(REPLACE "," ";" libraries "${libraries}")
  set(prefix "")
  list(LENGTH fields count)
  if(count GREATER 3)
    list(GET fields 3 prefix)
  endif()
endmacro()
