# The rooms of src/, each a library of its own that builds only on the rooms below it:
#   engine ← persistence, services ← shell ← fx ← economy ← puzzle ← app
# A room sees its own headers and those of the rooms it builds on, and no others (each room's
# folder is reached through a view of its own in the build tree, never through src/ as a
# whole), so an include that runs up a layer does not compile.
#
# pipmerge_room_view(ROOM VAR): makes ROOM's view and sets VAR to the folder to include.
function(pipmerge_room_view room var)
  set(view ${CMAKE_BINARY_DIR}/rooms/${room})
  file(MAKE_DIRECTORY ${view})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${room} ${view}/${room} SYMBOLIC)
  set(${var} ${view} PARENT_SCOPE)
endfunction()

# pipmerge_room_sources(ROOM VAR [EXCLUDE regex]): every .cpp below src/ROOM but those the
# regex matches.
function(pipmerge_room_sources room var)
  cmake_parse_arguments(ROOM "" "EXCLUDE" "" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${room}/*.cpp)
  if(ROOM_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ROOM_EXCLUDE}")
  endif()
  set(${var} ${sources} PARENT_SCOPE)
endfunction()

# pipmerge_room(ROOM [EXCLUDE regex] [BELOW room...]): the room's library, linked to the rooms
# it builds on.
function(pipmerge_room room)
  cmake_parse_arguments(ROOM "" "EXCLUDE" "BELOW" ${ARGN})
  pipmerge_room_sources(${room} sources EXCLUDE "${ROOM_EXCLUDE}")
  pipmerge_room_view(${room} view)
  add_library(${room} STATIC ${sources})
  target_include_directories(${room} PUBLIC ${view})
  target_link_libraries(${room} PUBLIC ${ROOM_BELOW})
endfunction()

# The game's subsystems above the engine, in their order.
function(pipmerge_game_rooms)
  pipmerge_room(persistence BELOW engine)
  pipmerge_room(services BELOW engine)
  pipmerge_room(shell BELOW persistence services)
  pipmerge_room(fx BELOW shell)
  pipmerge_room(economy BELOW fx)
  pipmerge_room(puzzle BELOW economy)
endfunction()
