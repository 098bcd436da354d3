# The Windows cross-build (preset "windows"): Qt's own toolchain file of the
# SDK that scripts/windows-sdk.sh makes, which loads the MinGW-w64 toolchain
# beside it. The SDK is found where the script puts it, or at
# DOMVEL_WINSDK_DIR.
if(DEFINED ENV{DOMVEL_WINSDK_DIR})
  set(_domvel_winsdk "$ENV{DOMVEL_WINSDK_DIR}")
elseif(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(_domvel_winsdk "$ENV{XDG_CACHE_HOME}/domvel-winsdk/qt-6.4.2-mingw/sdk")
else()
  set(_domvel_winsdk "$ENV{HOME}/.cache/domvel-winsdk/qt-6.4.2-mingw/sdk")
endif()
if(NOT EXISTS "${_domvel_winsdk}/lib/cmake/Qt6/qt.toolchain.cmake")
  message(FATAL_ERROR "No Qt SDK for Windows at ${_domvel_winsdk}: run bash scripts/windows-sdk.sh")
endif()
set(QT_HOST_PATH /usr CACHE PATH "The host's Qt tools (moc, rcc, uic)")
include("${_domvel_winsdk}/lib/cmake/Qt6/qt.toolchain.cmake")
