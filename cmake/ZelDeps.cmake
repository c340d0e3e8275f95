# System libraries only; nothing is downloaded at build time.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(fmt REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(CURL REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
find_package(glm CONFIG REQUIRED)
find_package(Freetype REQUIRED)
find_package(OpenAL REQUIRED)
find_package(Bullet REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
# Video files (the promoted games' clips) are decoded with ffmpeg's libraries.
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libavutil)
# xxHash as header-only code: nothing for the dynamic loader to bind.
find_path(ZEL_XXHASH_INCLUDE_DIR xxhash.h REQUIRED)
if(NOT TARGET zel::xxhash)
  add_library(zel_xxhash INTERFACE)
  target_include_directories(zel_xxhash SYSTEM INTERFACE ${ZEL_XXHASH_INCLUDE_DIR})
  target_compile_definitions(zel_xxhash INTERFACE XXH_INLINE_ALL)
  add_library(zel::xxhash ALIAS zel_xxhash)
endif()
if(ZEL_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(ZEL_BUILD_BENCH)
  find_package(benchmark QUIET)
endif()

# Bullet's config mode gives relative paths, so wrap the module-mode results.
if(NOT TARGET zel::bullet)
  add_library(zel_bullet INTERFACE)
  target_include_directories(zel_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
  target_link_libraries(zel_bullet INTERFACE ${BULLET_LIBRARIES})
  add_library(zel::bullet ALIAS zel_bullet)
endif()

# Small libraries Debian also ships as archives are linked into the game itself: each shared
# object costs the dynamic loader at every start. The sanitizer builds, whose own libraries are
# shared objects, keep them shared so that no two of those carry a copy.
if(NOT ZEL_SHARED_LIBS)
  find_library(ZEL_SQLITE3_ARCHIVE NAMES libsqlite3.a)
  if(ZEL_SQLITE3_ARCHIVE)
    set_target_properties(SQLite::SQLite3 PROPERTIES IMPORTED_LOCATION "${ZEL_SQLITE3_ARCHIVE}"
                          INTERFACE_LINK_LIBRARIES "m;${CMAKE_DL_LIBS};Threads::Threads")
  endif()
  # FreeType with what its archive needs (PNG glyphs, zlib and brotli for compressed fonts).
  find_library(ZEL_FREETYPE_ARCHIVE NAMES libfreetype.a)
  find_library(ZEL_PNG_ARCHIVE NAMES libpng16.a)
  find_library(ZEL_Z_ARCHIVE NAMES libz.a)
  find_library(ZEL_BROTLIDEC_ARCHIVE NAMES libbrotlidec.a)
  find_library(ZEL_BROTLICOMMON_ARCHIVE NAMES libbrotlicommon.a)
  if(ZEL_FREETYPE_ARCHIVE AND ZEL_PNG_ARCHIVE AND ZEL_Z_ARCHIVE AND ZEL_BROTLIDEC_ARCHIVE
     AND ZEL_BROTLICOMMON_ARCHIVE)
    set_target_properties(Freetype::Freetype PROPERTIES IMPORTED_LOCATION "${ZEL_FREETYPE_ARCHIVE}"
      IMPORTED_LOCATION_RELEASE "${ZEL_FREETYPE_ARCHIVE}" IMPORTED_LOCATION_DEBUG "${ZEL_FREETYPE_ARCHIVE}"
      INTERFACE_LINK_LIBRARIES
      "${ZEL_PNG_ARCHIVE};${ZEL_BROTLIDEC_ARCHIVE};${ZEL_BROTLICOMMON_ARCHIVE};${ZEL_Z_ARCHIVE};m")
  endif()
  find_library(ZEL_STB_ARCHIVE NAMES libstb.a)
  if(ZEL_STB_ARCHIVE)
    set_target_properties(PkgConfig::STB PROPERTIES INTERFACE_LINK_LIBRARIES "${ZEL_STB_ARCHIVE};m")
  endif()
  # libcrypto's shared object alone costs the loader some 21,000 relocations at every start. The
  # executable exports none of its symbols, so libcurl (opened on first use) keeps its own copy.
  find_library(ZEL_CRYPTO_ARCHIVE NAMES libcrypto.a)
  if(ZEL_CRYPTO_ARCHIVE)
    set_target_properties(OpenSSL::Crypto PROPERTIES IMPORTED_LOCATION "${ZEL_CRYPTO_ARCHIVE}"
      INTERFACE_LINK_LIBRARIES "${CMAKE_DL_LIBS};Threads::Threads")
  endif()
endif()
