#pragma once
// The engine and SDL types that the game's headers name. The game only holds
// pointers and references to them in its declarations, so their definitions
// are included by the sources that use them.

#include <cstdint>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Audio;
class FrameDigest;
class JsonValue;
class Lang;
class MaskStack;
class MemoryBudget;
class MovieClip;
class SaveFile;
class ShapeTextures;
class SheetStore;
class SoundChannel;
class SymbolLibrary;
class TextRenderer;
class XmlNode;
struct Affine;
struct PointerState;
struct RenderContext;
struct Sheet;
struct ShownBoxes;
enum class RenderReset : uint8_t;

}  // namespace engine
