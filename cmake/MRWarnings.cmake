# Our own targets build warning-free with -Wall -Wextra, warnings as errors.
function(mr_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()
