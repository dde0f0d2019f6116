#pragma once
// The transforms that every placement and drawing call passes down the clip
// tree.

namespace engine {

// (x, y) maps to (a*x + c*y + tx, b*x + d*y + ty).
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    // The transform that applies `inner` first and then this one.
    Affine operator*(const Affine& inner) const {
        return {a * inner.a + c * inner.b,        b * inner.a + d * inner.b,
                a * inner.c + c * inner.d,        b * inner.c + d * inner.d,
                a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
    }

    void map(float x, float y, float& outX, float& outY) const {
        outX = a * x + c * y + tx;
        outY = b * x + d * y + ty;
    }
};

// Multipliers, then offsets in units where 1.0 is full intensity.
struct ColorTransform {
    float rMul = 1, gMul = 1, bMul = 1, aMul = 1;
    float rAdd = 0, gAdd = 0, bAdd = 0, aAdd = 0;

    // This transform (a child's) applied first, then `parent`'s.
    ColorTransform under(const ColorTransform& parent) const {
        return {rMul * parent.rMul,
                gMul * parent.gMul,
                bMul * parent.bMul,
                aMul * parent.aMul,
                rAdd * parent.rMul + parent.rAdd,
                gAdd * parent.gMul + parent.gAdd,
                bAdd * parent.bMul + parent.bAdd,
                aAdd * parent.aMul + parent.aAdd};
    }
};

inline float lerp(float from, float to, float t) { return from + (to - from) * t; }

// Component by component from `from` (t = 0) to `to` (t = 1).
inline Affine lerp(const Affine& from, const Affine& to, float t) {
    return {lerp(from.a, to.a, t), lerp(from.b, to.b, t),   lerp(from.c, to.c, t),
            lerp(from.d, to.d, t), lerp(from.tx, to.tx, t), lerp(from.ty, to.ty, t)};
}

inline ColorTransform lerp(const ColorTransform& from, const ColorTransform& to, float t) {
    return {lerp(from.rMul, to.rMul, t), lerp(from.gMul, to.gMul, t), lerp(from.bMul, to.bMul, t),
            lerp(from.aMul, to.aMul, t), lerp(from.rAdd, to.rAdd, t), lerp(from.gAdd, to.gAdd, t),
            lerp(from.bAdd, to.bAdd, t), lerp(from.aAdd, to.aAdd, t)};
}

}  // namespace engine
