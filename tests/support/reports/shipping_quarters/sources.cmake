# The shipping-quarters report's host database (ShippingFixture) and the reading of its
# printed pages, for the report's tests and for those of the r14 tool that runs it.
add_library(r14_shippingfixture STATIC
  ${CMAKE_CURRENT_LIST_DIR}/shipping_fixture.h
  ${CMAKE_CURRENT_LIST_DIR}/shipping_fixture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pdf_pages.h
  ${CMAKE_CURRENT_LIST_DIR}/printed_page_check.h)
# The report's own tests name these headers bare, as they did beside them.
target_include_directories(r14_shippingfixture PUBLIC ${CMAKE_CURRENT_LIST_DIR}/../..
                                                      ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(r14_shippingfixture PUBLIC r14_shipping r14_hostfixture)
