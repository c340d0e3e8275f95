# Read by ctest after the discovered render tests: the cases that open a GL context take turns.
# llvmpipe spreads every frame over all cores, so several contexts at once on a two-core CI
# machine starve each other (and the sanitizers) instead of finishing sooner.
foreach(test IN LISTS test_engine_render_TESTS)
  if(test MATCHES "^(RendererGl|ShowcaseScreenshot|ShowcaseRun)\\.")
    set_tests_properties("${test}" PROPERTIES RESOURCE_LOCK gl_context)
  endif()
endforeach()
