# The engine's third-party libraries for a WebAssembly build, compiled from their source trees
# (Debian source packages unpacked under MT_WEB_DEPS_SRC by scripts/web.sh) with the same
# compiler as the engine. Each gets the PkgConfig::NAME alias a desktop build finds through
# pkg-config, so the engine's targets read the same either way.
#
# Fonts: the browser has no fontconfig. The engine's font lookup goes through a small library
# with the same interface (engine/src/platform/web/fontlist) over the fonts the bundle carries.
set(MT_WEB_DEPS_SRC "" CACHE PATH "Folder holding the unpacked zlib, libpng, jansson, libplist and freetype sources")
if(NOT IS_DIRECTORY "${MT_WEB_DEPS_SRC}")
  message(FATAL_ERROR "web build: MT_WEB_DEPS_SRC (${MT_WEB_DEPS_SRC}) is not a folder; scripts/web.sh fills it")
endif()

# web_src(VAR PATTERN): the one source tree in MT_WEB_DEPS_SRC matching PATTERN.
function(web_src var pattern)
  file(GLOB found LIST_DIRECTORIES true "${MT_WEB_DEPS_SRC}/${pattern}")
  list(FILTER found EXCLUDE REGEX "\\.(tar|dsc|asc|gz|xz|bz2)")
  list(LENGTH found n)
  if(NOT n EQUAL 1)
    message(FATAL_ERROR "web build: expected one ${pattern} in ${MT_WEB_DEPS_SRC}, found: ${found}")
  endif()
  set(${var} ${found} PARENT_SCOPE)
endfunction()

set(WEB_GEN ${CMAKE_BINARY_DIR}/web-deps-include)
# Third-party code is built as it ships; its warnings are not ours to fix.
set(WEB_DEP_FLAGS -w)

# --- zlib ----------------------------------------------------------------------------------
web_src(ZLIB_DIR "zlib-*")
set(ZLIB_SRCS adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate
  inftrees trees uncompr zutil)
list(TRANSFORM ZLIB_SRCS PREPEND ${ZLIB_DIR}/)
list(TRANSFORM ZLIB_SRCS APPEND .c)
add_library(web_zlib STATIC ${ZLIB_SRCS})
target_include_directories(web_zlib SYSTEM PUBLIC ${ZLIB_DIR})
target_compile_definitions(web_zlib PRIVATE HAVE_UNISTD_H HAVE_STDARG_H)
target_compile_options(web_zlib PRIVATE ${WEB_DEP_FLAGS})
add_library(PkgConfig::ZLIB ALIAS web_zlib)

# --- libpng --------------------------------------------------------------------------------
web_src(PNG_DIR "libpng*-*")
configure_file(${PNG_DIR}/scripts/pnglibconf.h.prebuilt ${WEB_GEN}/png/pnglibconf.h COPYONLY)
set(PNG_SRCS png pngerror pngget pngmem pngpread pngread pngrio pngrtran pngrutil pngset pngtrans
  pngwio pngwrite pngwtran pngwutil)
list(TRANSFORM PNG_SRCS PREPEND ${PNG_DIR}/)
list(TRANSFORM PNG_SRCS APPEND .c)
add_library(web_png STATIC ${PNG_SRCS})
target_include_directories(web_png SYSTEM PUBLIC ${PNG_DIR} ${WEB_GEN}/png)
target_link_libraries(web_png PUBLIC web_zlib)
target_compile_options(web_png PRIVATE ${WEB_DEP_FLAGS})
add_library(PkgConfig::PNG ALIAS web_png)

# --- jansson -------------------------------------------------------------------------------
web_src(JANSSON_DIR "jansson-*")
file(WRITE ${WEB_GEN}/jansson/jansson_config.h [=[
#ifndef JANSSON_CONFIG_H
#define JANSSON_CONFIG_H
#define JSON_INLINE inline
#define JSON_INTEGER_IS_LONG_LONG 1
#define JSON_HAVE_LOCALECONV 1
#define JSON_HAVE_ATOMIC_BUILTINS 1
#define JSON_HAVE_SYNC_BUILTINS 1
#define JSON_PARSER_MAX_DEPTH 2048
#endif
]=])
file(WRITE ${WEB_GEN}/jansson/jansson_private_config.h [=[
#define HAVE_STDINT_H 1
#define HAVE_UNISTD_H 1
#define HAVE_FCNTL_H 1
#define HAVE_SYS_TYPES_H 1
#define HAVE_SYS_STAT_H 1
#define HAVE_SYS_TIME_H 1
#define HAVE_GETPID 1
#define HAVE_GETTIMEOFDAY 1
#define HAVE_OPEN 1
#define HAVE_READ 1
#define HAVE_CLOSE 1
#define HAVE_ATOMIC_BUILTINS 1
#define HAVE_SYNC_BUILTINS 1
#define USE_URANDOM 1
#define INITIAL_HASHTABLE_ORDER 3
]=])
file(GLOB JANSSON_SRCS ${JANSSON_DIR}/src/*.c)
add_library(web_jansson STATIC ${JANSSON_SRCS})
target_include_directories(web_jansson SYSTEM PUBLIC ${JANSSON_DIR}/src ${WEB_GEN}/jansson)
target_compile_definitions(web_jansson PRIVATE HAVE_CONFIG_H)
target_compile_options(web_jansson PRIVATE ${WEB_DEP_FLAGS})
add_library(PkgConfig::JANSSON ALIAS web_jansson)

# --- libplist (the C library; its C++ wrapper is not needed) -----------------------------------
web_src(PLIST_DIR "libplist-*")
file(GLOB PLIST_SRCS ${PLIST_DIR}/src/*.c ${PLIST_DIR}/libcnary/node.c ${PLIST_DIR}/libcnary/node_list.c)
add_library(web_plist STATIC ${PLIST_SRCS})
target_include_directories(web_plist SYSTEM PUBLIC ${PLIST_DIR}/include)
target_include_directories(web_plist PRIVATE ${PLIST_DIR}/src ${PLIST_DIR}/libcnary/include)
target_compile_definitions(web_plist PRIVATE HAVE_STRPTIME HAVE_TM_TM_GMTOFF HAVE_TM_TM_ZONE HAVE_MEMMEM
  _GNU_SOURCE)
target_compile_options(web_plist PRIVATE ${WEB_DEP_FLAGS})
add_library(PkgConfig::PLIST ALIAS web_plist)

# --- freetype ------------------------------------------------------------------------------
web_src(FT_DIR "freetype-*")
set(FT_SRCS autofit/autofit base/ftbase base/ftbbox base/ftbdf base/ftbitmap base/ftcid base/ftfstype
  base/ftgasp base/ftglyph base/ftgxval base/ftinit base/ftmm base/ftotval base/ftpatent base/ftpfr
  base/ftstroke base/ftsynth base/fttype1 base/ftwinfnt base/ftsystem base/ftdebug bdf/bdf cache/ftcache
  cff/cff cid/type1cid gzip/ftgzip lzw/ftlzw pcf/pcf pfr/pfr psaux/psaux pshinter/pshinter
  psnames/psnames raster/raster sdf/sdf sfnt/sfnt smooth/smooth svg/svg truetype/truetype type1/type1
  type42/type42 winfonts/winfnt)
list(TRANSFORM FT_SRCS PREPEND ${FT_DIR}/src/)
list(TRANSFORM FT_SRCS APPEND .c)
add_library(web_freetype STATIC ${FT_SRCS})
target_include_directories(web_freetype SYSTEM PUBLIC ${FT_DIR}/include)
target_compile_definitions(web_freetype PRIVATE FT2_BUILD_LIBRARY FT_CONFIG_OPTION_SYSTEM_ZLIB)
target_link_libraries(web_freetype PRIVATE web_zlib)
target_compile_options(web_freetype PRIVATE ${WEB_DEP_FLAGS})
add_library(PkgConfig::FREETYPE ALIAS web_freetype)

# --- GL: the browser's WebGL, through the compiler's own GLES 2 library ---------------------------
add_library(web_gles2 INTERFACE)
add_library(PkgConfig::GLES2 ALIAS web_gles2)

# --- the font list with fontconfig's interface ----------------------------------------------
file(GLOB FONTLIST_SRCS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/platform/web/fontlist/*.cpp)
add_library(web_fontlist STATIC ${FONTLIST_SRCS})
target_include_directories(web_fontlist PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/src/platform/web/fontlist/include)
target_link_libraries(web_fontlist PRIVATE web_freetype)
add_library(PkgConfig::FONTCONFIG ALIAS web_fontlist)
