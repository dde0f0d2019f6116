#pragma once
// The rasteriser turns the vector art of a SWF into images once, at import
// time, so that the engine never draws a vector. Its whole state lives in its
// record, Rasterizer::Impl (RasterizerImpl.h).

#include <memory>

namespace swfimport {

struct Swf;
struct SwfIndex;

class Rasterizer {
public:
    struct Impl;

    // Both must outlive the rasteriser.
    Rasterizer(const Swf& swf, const SwfIndex& index);
    ~Rasterizer();
    Rasterizer(const Rasterizer&) = delete;
    Rasterizer& operator=(const Rasterizer&) = delete;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace swfimport
