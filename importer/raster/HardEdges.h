#pragma once
// A path filled as a Flash player fills it at low quality, with hard edges:
// a pixel is in when its centre is, a centre on a left or top edge in and
// one on a right or bottom edge out. Cairo's own filling without
// anti-aliasing finds where an edge crosses a row of pixels a 256th of a
// pixel above their centres, in 24.8 fixed point, which moves single pixels
// along slanted edges; the pixels found here are handed to Cairo as
// rectangles on whole pixels, which it fills and clips with exactly.

#include <vector>

#include <cairo.h>

namespace swfimport {

class HardEdges {
public:
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    // Closes the current contour back to its first point; a contour left
    // open is closed so by the next moveTo, or by addPixels.
    void close();

    // Adds to the canvas's path, within its clip, a rectangle for each run
    // of pixels of a row whose centres the contours cover under `rule`.
    // The contours are then forgotten.
    void addPixels(cairo_t* canvas, cairo_fill_rule_t rule);

private:
    struct Edge {
        double x0, y0, x1, y1;  // y0 < y1
        int winding;            // 1 where the edge runs down, -1 up
    };
    void addEdge(double x0, double y0, double x1, double y1);

    std::vector<Edge> edges_;
    double startX_ = 0, startY_ = 0, lastX_ = 0, lastY_ = 0;
    bool open_ = false;
};

}  // namespace swfimport
