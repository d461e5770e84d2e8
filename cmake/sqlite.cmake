# SQLite for src/store: the system's library (Debian's libsqlite3-dev), or, when
# PREGAO_SQLITE_SOURCE names a folder holding sqlite3.c and sqlite3.h (scripts/windows-sqlite),
# a static library built from that amalgamation with the full-text search (FTS5) in it.
set(PREGAO_SQLITE_SOURCE "" CACHE PATH "SQLite's amalgamation (sqlite3.c, sqlite3.h) to build in")
if(PREGAO_SQLITE_SOURCE)
  if(NOT EXISTS "${PREGAO_SQLITE_SOURCE}/sqlite3.c" OR NOT EXISTS "${PREGAO_SQLITE_SOURCE}/sqlite3.h")
    message(FATAL_ERROR "PREGAO_SQLITE_SOURCE (${PREGAO_SQLITE_SOURCE}) holds no sqlite3.c and sqlite3.h")
  endif()
  enable_language(C)
  add_library(pregao_sqlite STATIC "${PREGAO_SQLITE_SOURCE}/sqlite3.c")
  target_include_directories(pregao_sqlite SYSTEM PUBLIC "${PREGAO_SQLITE_SOURCE}")
  target_compile_definitions(pregao_sqlite PRIVATE
    SQLITE_ENABLE_FTS5 SQLITE_THREADSAFE=1 SQLITE_DEFAULT_FOREIGN_KEYS=1 SQLITE_DQS=0)
  # SQLite's own code, as its authors build it: its warnings are not ours.
  target_compile_options(pregao_sqlite PRIVATE -w)
  add_library(SQLite::SQLite3 ALIAS pregao_sqlite)
else()
  find_package(SQLite3 REQUIRED)
endif()
