# A sanitizer run of the whole build is one flag away:
#   cmake -B build-asan -DVELTRANO_SANITIZE=address,undefined
set(VELTRANO_SANITIZE "" CACHE STRING "Comma-separated -fsanitize= list for every target")
if(VELTRANO_SANITIZE)
  add_compile_options(-fsanitize=${VELTRANO_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${VELTRANO_SANITIZE})
endif()
