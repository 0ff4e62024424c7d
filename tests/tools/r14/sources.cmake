r14_add_test(tst_r14_cli
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/r14_cli_fixture.h
    ${CMAKE_CURRENT_LIST_DIR}/r14_cli_fixture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_r14_cli.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_r14_outputs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_r14_credentials.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_r14_printed_pages.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_r14_batch_names.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_r14_host_settings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_r14_csv_profiles.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_r14_progress.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_r14_version.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_r14_pdf_metadata.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_demo_db_command.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_r14_interrupts.cpp
  DEPS r14_shippingfixture r14_cli r14_version)
target_compile_definitions(tst_r14_cli PRIVATE R14_BIN="$<TARGET_FILE:r14>" R14_SO_PATH="$<TARGET_FILE:r14quartos>")
add_dependencies(tst_r14_cli r14 r14quartos)
