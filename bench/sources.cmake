# Benchmarks: programs that print figures and ratios measured in one run; not tests.
r14_add_bench(bench_mem_dataset SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_mem_dataset.cpp DEPS r14_db)
r14_add_bench(bench_report SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_report.cpp DEPS r14_report)
r14_add_bench(bench_demo_db SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_demo_db.cpp DEPS r14_hostdb)
r14_add_bench(bench_report_data SOURCES ${CMAKE_CURRENT_LIST_DIR}/bench_report_data.cpp DEPS r14_app r14_hostdb)
