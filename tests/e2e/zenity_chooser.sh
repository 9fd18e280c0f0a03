# The desktop's own chooser (zenity) as the Linux end-to-end scripts drive
# it, under X11 and under Wayland alike. Sourced after e2e_lib.sh and
# viewer_checks.sh; `build` is the build folder with the sample savegames.

# The chooser only returns files that exist. To see what the viewer does
# with a file that is gone when it comes to read it, the real chooser runs
# behind a wrapper that, when asked, removes the chosen file before handing
# its path on. The wrapper comes first on PATH. It also marks the moment a
# chooser has answered (`chooser-answered`), which no window list can tell
# as surely: see enter_path.
install_zenity_wrapper() {
  local real_zenity
  real_zenity=$(command -v zenity)
  mkdir -p "$E2E_TMP/bin"
  cat >"$E2E_TMP/bin/zenity" <<WRAPPER
#!/bin/sh
out=\$("$real_zenity" "\$@")
rc=\$?
case " \$* " in *" --file-selection "*) touch "$E2E_TMP/chooser-answered" ;; esac
[ -f "$E2E_TMP/remove-choice" ] && rm -f "\$out"
printf '%s\\n' "\$out"
exit \$rc
WRAPPER
  chmod +x "$E2E_TMP/bin/zenity"
  export PATH="$E2E_TMP/bin:$PATH"
  # No session bus here: zenity keeps its settings in memory.
  export GSETTINGS_BACKEND=memory
}

# GTK's chooser takes a typed path in its location field, opened by Ctrl+L.
# The location field may first take Enter to close its completion list, so
# Enter is pressed twice while the chooser has not answered. Once it has,
# never again: its window may still be listed for a while on a loaded
# machine, and the next Enter would go to the window that comes next, the
# viewer's box, and close it unseen. A chooser that has still not answered
# gets the whole path again: on a loaded machine the keys can come before
# the chooser has the focus, and then they go to the viewer, which drops
# them while its dialog is up. Until the chooser answers, no window of the
# viewer's can be up to take a key.
enter_path() {
  rm -f "$E2E_TMP/chooser-answered"
  local try
  for try in 1 2 3; do
    [ "$try" = 1 ] || { e2e_log "  the chooser has not answered; the path again"; activate "$2"; }
    xdotool key ctrl+l
    sleep 0.3
    xdotool key ctrl+a
    xdotool type --delay 15 "$1"
    sleep 0.5
    xdotool key Return
    wait_for 5 chooser_answered && break
    xdotool key Return
    # A chooser that has the path may still take long to answer on a
    # loaded machine (over 45 s was seen): typing it again is for keys lost.
    wait_for "$E2E_WAIT" chooser_answered && break
    # Gone without answering (or not there at all): nothing left to type into.
    [ -n "$(find_window '^Open a File$')" ] || break
  done
  chooser_answered && wait_no_window '^Open a File$'
}

chooser_answered() {
  test -e "$E2E_TMP/chooser-answered"
}

# A copy of the demo savegame that the chooser's wrapper removes once chosen.
# It lies in a folder of its own in the build folder, where the savegames
# the other checks choose lie too: in the run's own folder under /tmp, which
# the checks keep writing, the chooser now and then never took the typed
# path when the whole suite ran (three full runs in a row), though it always
# did when this script ran alone.
open_unreadable() {
  local rc=0 folder
  folder=$(mktemp -d "$build/e2e-choice.XXXXXX") || return 1
  cp "$build/samples/demo.b" "$folder/vanishing.b"
  touch "$E2E_TMP/remove-choice"
  open_savegame "$folder/vanishing.b" || rc=$?
  rm -f "$E2E_TMP/remove-choice"
  rm -rf "$folder"
  return $rc
}
