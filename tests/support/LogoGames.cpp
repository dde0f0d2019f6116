/*
 * Builds variants of the minimal game whose logo is a generated sprite. Both makers extend the
 * minimal movie with shapes, then the sprite that places them, then its export. Only then do they
 * call gameWith, which builds the movie into symbols.bin, so later tags would be lost. Each
 * shape's picture is filed under its character id.
 */
#include "LogoGames.h"

#include <vector>

#include "IndexedSwf.h"
#include "MinimalGame.h"

namespace testsupport {

GameFiles gameWith(SwfBuilder& movie) {
    GameFiles files = minimalGameFiles();
    const std::vector<uint8_t> symbols = symbolsOf(movie.build());
    files["symbols.bin"].assign(symbols.begin(), symbols.end());
    return files;
}

// Twenty twips make a unit and two pixels cover one, hence ten twips a pixel: a side of 80 gives
// 40 units, or 800 twips.
swfimport::Rect squareOf(int side) { return swfimport::Rect{0, side * 10, 0, side * 10}; }

uint32_t logoShapeColour(int shape) { return 0x203040 + uint32_t(shape) * 0x301808; }

GameFiles cycledShapesLogoGame(int count, int side) {
    SwfBuilder movie = minimalGameMovie();
    SwfBuilder logo;
    GameFiles pictures;
    for (int i = 0; i < count; ++i) {
        const uint16_t id = uint16_t(kFirstLogoShape + i);
        movie.tag(defineShape(id, squareOf(side), 0x808080ff));
        pictures["shapes/2x/" + std::to_string(id) + ".png"] = plainPng(side, side, logoShapeColour(i));
        // Clears depth 1 for the next shape, so that each frame shows one alone.
        if (i > 0) logo.tag(removeObject2(1));
        Place place = placeAt(1, id);
        place.matrix = swfimport::Matrix{0.01f, 0, 0, 0.01f, 20, 20};
        logo.tag(placeObject(place)).showFrame();
    }
    movie.tag(defineSprite(kLogoSprite, uint16_t(count), logo));
    movie.tag(symbolClass({{kLogoSprite, "corvaneLogoMC"}}));
    GameFiles files = gameWith(movie);
    files.merge(pictures);
    return files;
}

GameFiles tintedShapesLogoGame(int count, int side, bool anew) {
    SwfBuilder movie = minimalGameMovie();
    SwfBuilder logo;
    for (int i = 0; i < count; ++i) movie.tag(defineShape(uint16_t(kFirstLogoShape + i), squareOf(side), 0x808080ff));
    for (int frame = 0; frame < 256; ++frame) {
        for (int i = 0; i < count; ++i) {
            Place place = placeAt(uint16_t(i + 1), uint16_t(kFirstLogoShape + i));
            if (frame > 0) {
                // After frame 0 the shapes are already on stage: a move without a character
                // changes the one at that depth.
                place.character.reset();
                place.move = true;
            } else {
                // Eight to a row, 40 apart: shape 10 stands at (80, 40).
                place.matrix = swfimport::Matrix{0.25f, 0, 0, 0.25f, float(i % 8) * 40, float(i / 8) * 40};
            }
            // The offset of 0.5 takes the gray 0x80 just past full. With `anew` the second offset
            // grows by 1/256 a frame, 0.25 at frame 64; the third sets the shapes apart.
            place.cxform = swfimport::Cxform{1, 1, 1, 1, 0.5f, anew ? float(frame) / 256 : 0, float(i) / count, 0};
            logo.tag(placeObject(place));
        }
        logo.showFrame();
    }
    movie.tag(defineSprite(kLogoSprite, 256, logo));
    movie.tag(symbolClass({{kLogoSprite, "corvaneLogoMC"}}));
    GameFiles files = gameWith(movie);
    for (int i = 0; i < count; ++i)
        files["shapes/2x/" + std::to_string(kFirstLogoShape + i) + ".png"] = plainPng(side, side, 0x808080);
    return files;
}

}  // namespace testsupport
