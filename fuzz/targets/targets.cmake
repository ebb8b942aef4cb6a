# The fuzz target bodies, shared by the libFuzzer programs (fuzz/) and the crash replay
# tests (tests/robustness/), which build them with the project's own compiler.
set(MOCHENG_FUZZ_TARGET_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/check.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cli_target.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dump_target.cpp
  ${CMAKE_CURRENT_LIST_DIR}/image_damage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ini_target.cpp
  ${CMAKE_CURRENT_LIST_DIR}/layout_fields.cpp
  ${CMAKE_CURRENT_LIST_DIR}/loader_target.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picks_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/query_target.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sources_target.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_target.cpp
)
# The CLI target checks its JSON output with a full parser.
find_package(nlohmann_json 3 REQUIRED)
set(MOCHENG_FUZZ_TARGET_LIBRARIES mocheng_cli_lib mocheng_query mocheng_update mocheng_tools mocheng_data
  mocheng_text nlohmann_json::nlohmann_json)
# The skin theme reader is Qt Gui code; its target needs Qt6::Gui and the reader's source.
set(MOCHENG_FUZZ_SKIN_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/skin_theme_target.cpp
  ${PROJECT_SOURCE_DIR}/src/ui/controls/skin_theme.cpp
)
set(MOCHENG_FUZZ_THEME_DIR ${PROJECT_SOURCE_DIR}/resources/theme)
# The update controller's target needs Qt Network (mocheng_update_net) and its own source.
set(MOCHENG_FUZZ_UPDATE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/update_reply_target.cpp)
