# Fails when a library in LIBS (static archives, ;-separated) uses a symbol of a desktop backend's
# libraries (SDL, FFmpeg or EGL) or a process service the platform layer owns (thread names, heap
# tuning: engine/src/platform/system). Run as: cmake -DNM=nm -DLIBS=a.a;b.a -P CheckLayering.cmake
set(forbidden "^(SDL_|av_|avcodec_|avformat_|avio_|swr_|egl|mallopt$|pthread_setname_np$)")
set(bad "")
foreach(lib ${LIBS})
  execute_process(COMMAND ${NM} -u --format=just-symbols ${lib} OUTPUT_VARIABLE out RESULT_VARIABLE rc
    ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "layering: ${NM} failed on ${lib}: ${err}")
  endif()
  string(REPLACE "\n" ";" symbols "${out}")
  foreach(sym ${symbols})
    if(sym MATCHES "${forbidden}")
      list(APPEND bad "${lib}: ${sym}")
    endif()
  endforeach()
endforeach()
if(bad)
  list(REMOVE_DUPLICATES bad)
  string(REPLACE ";" "\n  " bad "${bad}")
  message(FATAL_ERROR "layering: backend or system symbols used outside the platform layer:\n  ${bad}")
endif()
message(STATUS "layering: ${LIBS} use no SDL, FFmpeg, EGL or process-service symbol")
