# Benchmarks: programs that print figures and ratios measured in one run; not tests.
r14_add_bench(bench_mem_dataset SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_mem_dataset.cpp DEPS r14_db)
r14_add_bench(bench_report SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_report.cpp DEPS r14_report)
r14_add_bench(bench_demo_db SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_demo_db.cpp DEPS r14_demodb)
r14_add_bench(bench_r14_pdf SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_r14_pdf.cpp DEPS r14_cli)
target_compile_definitions(bench_r14_pdf PRIVATE R14_BIN="$<TARGET_FILE:r14>")
add_dependencies(bench_r14_pdf r14)
r14_add_bench(bench_report_data SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_report_data.cpp
  DEPS r14_shipping r14_demodb)
r14_add_bench(bench_storage_dates SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_storage_dates.cpp DEPS r14_db)
r14_add_bench(bench_translator SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_translator.cpp DEPS r14_db)
r14_add_bench(bench_first_page SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_first_page.cpp
  DEPS r14_host r14_demodb)
