# Warning and sanitizer flags for every target of the project.
add_compile_options(-Wall -Wextra)
if(VELKORA_WERROR)
  add_compile_options(-Werror)
endif()
if(WIN32)
  # Qt's headers redeclare their inline functions without dllimport under MinGW.
  add_compile_options(-Wno-attributes)
endif()
if(VELKORA_SANITIZE)
  add_compile_options(-fsanitize=${VELKORA_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${VELKORA_SANITIZE})
endif()
