# The names of the sounds and pictures the build makes (tools/sfxgen, tools/spritegen), read by
# tools/CMakeLists.txt and by the browser build, which packs them.
# Keep in step with GameSounds() in tools/sfxgen/Sounds.cpp.
set(GATEHOLD_SOUND_NAMES success failed shoot hit enemy_death click buy upgrade no_money mission_start
  CACHE INTERNAL "Names of the synthesised sound effects, each a <name>.wav in GATEHOLD_SOUND_DIR")
# The music loops: sfxgen writes them as WAV into GATEHOLD_LOOP_DIR, which the build encodes with
# gh_encode_music() into GATEHOLD_SOUND_DIR/<name>.ogg (a tenth of the WAV's size).
set(GATEHOLD_MUSIC_NAMES menu_music battle_music CACHE INTERNAL
  "Names of the synthesised music loops, each a <name>.ogg in GATEHOLD_SOUND_DIR")
# Keep in step with GamePictures() in tools/spritegen/Pictures.cpp; spritegen refuses a list that differs.
set(sprite_names panel button circle glow bar_fill frame_select lock lock_open check coin diamond heart pause
  play restart home next settings music star back quit more_games)
# The mission selection screen's badges.
list(APPEND sprite_names clock crosshair)
# The mission pictures, one per environment prefab of the gameplay scene, named after it.
foreach(place meadow dawn_fields night_pines pine_hills autumn_grove dead_marsh desert moonlit_stones storm_pass
    river_night ruined_fort royal_meadow)
  list(APPEND sprite_names mission_${place})
endforeach()
foreach(gun pistol rifle shotgun blaster cannon crossbow)
  list(APPEND sprite_names gun_${gun})
endforeach()
# Outfit slots with their number of variants.
set(outfit_slots cap 4 helmet 3 head 4 mask 3 goggles 3 shirt 4 vest 3 pant 4 boots 3 gloves 3)
while(outfit_slots)
  list(POP_FRONT outfit_slots slot count)
  math(EXPR last "${count} - 1")
  foreach(n RANGE 0 ${last})
    list(APPEND sprite_names outfit_${slot}_${n})
  endforeach()
endwhile()
list(APPEND sprite_names outfit_none logo splash_bg)
set(GATEHOLD_SPRITE_NAMES ${sprite_names} CACHE INTERNAL
  "Names of the drawn pictures, each a <name>.png in GATEHOLD_SPRITE_DIR")

# gh_encode_music(LOOP_DIR SOUND_DIR OUT_VAR): build steps encoding each music loop's WAV in
# LOOP_DIR to Ogg Vorbis in SOUND_DIR, with Debian's oggenc (vorbis-tools); OUT_VAR lists the .ogg
# files. Quality 4 (about 128 kbit/s at 44.1 kHz stereo); a fixed stream serial number keeps the
# files the same from build to build. The encoder records the loop's exact length on the last
# page, and the reader checks the decoded clip against it.
find_program(GATEHOLD_OGGENC oggenc)
function(gh_encode_music loop_dir sound_dir out_var)
  if(NOT GATEHOLD_OGGENC)
    message(FATAL_ERROR "oggenc not found: install the Debian package vorbis-tools")
  endif()
  set(files)
  foreach(name IN LISTS GATEHOLD_MUSIC_NAMES)
    add_custom_command(OUTPUT ${sound_dir}/${name}.ogg
      COMMAND ${GATEHOLD_OGGENC} --quiet --quality 4 --serial 1 --output ${sound_dir}/${name}.ogg
        ${loop_dir}/${name}.wav
      DEPENDS ${loop_dir}/${name}.wav
      COMMENT "Encoding ${name}.ogg"
      VERBATIM)
    list(APPEND files ${sound_dir}/${name}.ogg)
  endforeach()
  set(${out_var} ${files} PARENT_SCOPE)
endfunction()

# The browser game's home-screen icons (AppIcons() in tools/spritegen/ArtPictures.cpp), beside its page.
set(GATEHOLD_APP_ICONS icon-192 icon-512 icon-maskable-512 apple-touch-icon CACHE INTERNAL
  "Names of the home-screen icons, each a <name>.png")
