#include "CharacterBlitter.h"

#include <SDL3/SDL.h>

#include "MovieClip.h"

namespace dumoGame::managers {

CharacterBlitter::CharacterBlitter(GameRoot* gameRoot) : root(gameRoot) {}

CharacterBlitter::~CharacterBlitter() { releaseTextures(); }

void CharacterBlitter::releaseTextures() {
    puppets.clear();
    for (engine::Sheet* sheet : {&torsoSheet, &frontShoeSheet, &backShoeSheet}) {
        if (sheet->texture) SDL_DestroyTexture(sheet->texture);
        sheet->texture = nullptr;
    }
}

}  // namespace dumoGame::managers
