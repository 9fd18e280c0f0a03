// hm-test-savegame OUT X,Y...: writes OUT as a savegame whose packages lie
// at the given places, in that order, at height 10; for the end-to-end
// tests that need packages in a known layout.
#include <stdio.h>
#include <stdlib.h>

#include <vector>

#include "tools/savegame_writer/savegame_writer.h"

int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: hm-test-savegame OUT X,Y...\n");
        return 2;
    }
    std::vector<SampleRecord> records;
    for (int i = 2; i < argc; i++) {
        float x = 0.0f;
        float y = 0.0f;
        if (sscanf(argv[i], "%f,%f", &x, &y) != 2) {
            fprintf(stderr, "hm-test-savegame: %s is no X,Y\n", argv[i]);
            return 2;
        }
        records.push_back(SampleRecord{154, x, y, 10.0f});
    }
    const SampleLayout layout = {{4, 8, 0, 0, 16}, 0, 0};
    return WriteFileBytes(argv[1], BuildSavegame(layout, records)) ? 0 : 1;
}
