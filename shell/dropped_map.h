// A picture of the game's world dropped onto the window becomes the map at
// once and the user's own map from then on.
#ifndef HM_SHELL_DROPPED_MAP_H
#define HM_SHELL_DROPPED_MAP_H

// Imports the picture at `path` as hm-package-tool map does without a
// calibration (a square picture shows exactly the map's world), saves it as
// the user's own map and shows it. A picture that cannot become the map, or
// a map that cannot be saved, is told in one box captioned "Error", and the
// map stays as it was. Success shows no box. The window waits meanwhile.
void ImportDroppedMap(const char* path);

#endif
