# The wallet's integrity tag key and salt are settings of the build, so a release can
# choose its own without touching code. They are compiled in, never printed.
set(CRUMPLE_MONEY_TAG_KEY "k7Qm2xRv9T" CACHE STRING "Saved-data key of the coin count's integrity tag (10 letters and digits)")
set(CRUMPLE_MONEY_SALT "p4Lw8ZcN3e" CACHE STRING "Salt appended to the coin count before hashing (10 letters and digits)")
mark_as_advanced(CRUMPLE_MONEY_TAG_KEY CRUMPLE_MONEY_SALT)

foreach(setting CRUMPLE_MONEY_TAG_KEY CRUMPLE_MONEY_SALT)
  if(NOT "${${setting}}" MATCHES "^[A-Za-z0-9][A-Za-z0-9][A-Za-z0-9][A-Za-z0-9][A-Za-z0-9][A-Za-z0-9][A-Za-z0-9][A-Za-z0-9][A-Za-z0-9][A-Za-z0-9]$")
    message(FATAL_ERROR "${setting} must be exactly 10 letters and digits")
  endif()
endforeach()
