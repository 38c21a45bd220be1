// The importer's own import of one file with the player's settings, in a process of its own
// that is started ahead and waits for a byte on its standard input before it imports, as the
// spare import helper waits for its job: as cold as the helper's import, without its process
// start. Exits 0 when the scene has meshes.
#include <assimp/cimport.h>
#include <unistd.h>

#include "graphics/models/model_import_settings.h"

int main(int argc, char** argv) {
    char go = 0;
    if (argc != 2 || read(STDIN_FILENO, &go, 1) != 1) return 2;
    const aiScene* scene = ImportModelScene(argv[1], nullptr);
    const bool imported = scene && scene->mNumMeshes > 0;
    aiReleaseImport(scene);
    return imported ? 0 : 1;
}
