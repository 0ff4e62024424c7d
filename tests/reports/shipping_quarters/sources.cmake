r14_add_test(tst_shipping_data
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tst_shipping_data.cpp
  DEPS r14_shippingfixture)

r14_add_test(tst_shipping_form
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/modal_driver.h
    ${CMAKE_CURRENT_LIST_DIR}/tst_shipping_form.cpp
  DEPS r14_host r14_shippingfixture)

r14_add_test(tst_shipping_layout
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tst_shipping_layout.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_band_handlers.cpp
  DEPS r14_shipping)

r14_add_test(tst_shipping_pdf
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tst_shipping_pdf.cpp
  DEPS r14_shippingfixture)

r14_add_test(tst_shipping_xlsx
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tst_shipping_xlsx.cpp
  DEPS r14_shippingfixture)
