# An include that points up the layers must not compile. Each probe is one source that
# includes a header of a layer above the library it is built against; the probes are left
# out of the build, and each test builds one and expects the compiler to miss that header.
function(r14_add_layer_probe library header)
  string(MAKE_C_IDENTIFIER "${library}_${header}" id)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/layer_probes/${id}.cpp)
  file(WRITE ${source} "#include \"${header}\"\n")
  add_library(layer_probe_${id} OBJECT EXCLUDE_FROM_ALL ${source})
  target_link_libraries(layer_probe_${id} PRIVATE ${library})
  set_target_properties(layer_probe_${id} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  string(MAKE_C_IDENTIFIER "${header}" header_id)
  set(test Layers.${library}_cannot_include_${header_id})
  add_test(NAME ${test}
           COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target layer_probe_${id})
  string(REPLACE "." "\\." pattern "${header}: No such file or directory")
  # One build at a time in the build folder.
  set_tests_properties(${test} PROPERTIES PASS_REGULAR_EXPRESSION "${pattern}"
                                          RESOURCE_LOCK r14_build_folder LABELS tst_layers)
endfunction()

r14_add_layer_probe(r14_db platform/report/band.h)
r14_add_layer_probe(r14_session forms/num_edit.h)
r14_add_layer_probe(r14_forms lookup/lookup_sql.h)
r14_add_layer_probe(r14_lookup reports/shipping_quarters/shipping_quarters_run.h)
r14_add_layer_probe(r14_shipping host/library.h)
r14_add_layer_probe(r14_shipping host/window_factories.h)
r14_add_layer_probe(r14_sheet reports/shipping_quarters/export/shipping_quarters_xlsx.h)
