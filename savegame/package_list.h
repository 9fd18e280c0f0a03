// Package positions read from a savegame.
#ifndef HM_SAVEGAME_PACKAGE_LIST_H
#define HM_SAVEGAME_PACKAGE_LIST_H

// One package position in world units: x along the map's width, y along its
// height (growing upwards), z the height that picks the marker's shape.
struct PackageEntry {
    float x;
    float y;
    float z;
};

// The packages of the loaded savegame. `entries` has room for `capacity`
// entries, of which the first `packageCount` are in use; no array and a
// count of 0 before the first load. A list starts with room for
// kPackageCapacity entries and grows when a savegame holds more.
const int kPackageCapacity = 100;

struct PackageList {
    PackageEntry* entries;
    int packageCount;
    int capacity;
};

// A package's height class, which picks its marker's shape and names its
// height in lists: low below kLowPackageHeight, high above
// kHighPackageHeight, middle between them, both limits included. A NaN
// height compares false both ways and so is middle, drawn as the square.
enum PackageHeight { kHeightLow = 0, kHeightMiddle = 1, kHeightHigh = 2 };

const float kLowPackageHeight = 10.0f;
const float kHighPackageHeight = 15.0f;

// Inline here, beside the entry, so that the renderer (which sees this
// header through the viewer's state) and the tool share it without a link.
inline int PackageHeightClass(float z)
{
    if (z < kLowPackageHeight) {
        return kHeightLow;
    }
    if (z > kHighPackageHeight) {
        return kHeightHigh;
    }
    return kHeightMiddle;
}

// "low", "middle", "high"; "?" for a number that is no height class.
inline const char* HeightClassName(int heightClass)
{
    switch (heightClass) {
    case kHeightLow:
        return "low";
    case kHeightMiddle:
        return "middle";
    case kHeightHigh:
        return "high";
    default:
        return "?";
    }
}

#endif
