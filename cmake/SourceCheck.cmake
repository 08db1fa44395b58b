# True in OUT when every source file named in DIR/CMakeLists.txt exists. A folder whose sources
# are still being written is skipped with a warning rather than breaking everyone's build; under CI
# (CI set) a missing source is an error, so nothing committed is silently left out.
function(herocity_sources_present dir out)
  file(READ ${dir}/CMakeLists.txt text)
  string(REGEX MATCHALL "[A-Za-z0-9_./-]+\\.(cpp|cc|c)" files "${text}")
  foreach(f ${files})
    if(NOT EXISTS ${dir}/${f})
      if(DEFINED ENV{CI})
        message(FATAL_ERROR "${dir}/CMakeLists.txt names ${f}, which does not exist")
      endif()
      message(WARNING "Skipping ${dir}: ${f} does not exist yet")
      set(${out} FALSE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} TRUE PARENT_SCOPE)
endfunction()
