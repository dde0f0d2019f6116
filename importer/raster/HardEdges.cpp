/*
 * Turns contours into runs of whole pixels by sweeping down through the centres of the pixel rows.
 * moveTo, lineTo and close follow a pen and pass each segment to addEdge, which stores it pointing
 * down with its direction as a winding. addPixels takes the gathered edges, sorts where they cross
 * each row's centre and adds the covered gaps to the Cairo path, leaving the filling to the
 * caller. Coordinates must be in the canvas's user space, in which the clip is read.
 */
#include "HardEdges.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace swfimport {

void HardEdges::moveTo(double x, double y) {
    close();
    startX_ = lastX_ = x;
    startY_ = lastY_ = y;
    open_ = true;
}

void HardEdges::lineTo(double x, double y) {
    // After close the pen rests on the contour's first point, so a line without a moveTo starts a
    // new contour there.
    if (!open_) moveTo(lastX_, lastY_);
    addEdge(lastX_, lastY_, x, y);
    lastX_ = x;
    lastY_ = y;
}

void HardEdges::close() {
    if (!open_) return;
    addEdge(lastX_, lastY_, startX_, startY_);
    lastX_ = startX_;
    lastY_ = startY_;
    open_ = false;
}

void HardEdges::addEdge(double x0, double y0, double x1, double y1) {
    // A level edge crosses no row's centres.
    if (y0 == y1 || !std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return;
    if (y0 < y1)
        edges_.push_back(Edge{x0, y0, x1, y1, 1});
    else
        edges_.push_back(Edge{x1, y1, x0, y0, -1});
}

void HardEdges::addPixels(cairo_t* canvas, cairo_fill_rule_t rule) {
    close();
    std::vector<Edge> edges;
    // Emptied before the early returns, so nothing carries over into the next path.
    edges.swap(edges_);
    if (edges.empty()) return;
    double clipLeft, clipTop, clipRight, clipBottom;
    cairo_clip_extents(canvas, &clipLeft, &clipTop, &clipRight, &clipBottom);
    double top = edges.front().y0, bottom = edges.front().y1;
    for (const Edge& e : edges) {
        top = std::min(top, e.y0);
        bottom = std::max(bottom, e.y1);
    }
    // The rows whose centres lie from the top edge, included, to the bottom
    // one, left out, within the clip.
    const double firstRow = std::max(std::ceil(top - 0.5), std::floor(clipTop));
    const double endRow = std::min(std::ceil(bottom - 0.5), std::ceil(clipBottom));
    const double left = std::floor(clipLeft), right = std::ceil(clipRight);
    if (!(firstRow < endRow) || !(left < right)) return;

    // Edges by their top; those that a row's centre crosses are kept active.
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
    std::vector<const Edge*> active;
    std::vector<std::pair<double, int>> crossings;
    size_t next = 0;
    for (double row = firstRow; row < endRow; ++row) {
        const double y = row + 0.5;
        while (next < edges.size() && edges[next].y0 <= y) active.push_back(&edges[next++]);
        // An edge counts from its top, included, to its bottom, left out, so a corner shared by
        // two edges running on downwards is crossed once. Rows only go down, so a dropped edge is
        // never needed again.
        std::erase_if(active, [y](const Edge* e) { return e->y1 <= y; });
        crossings.clear();
        for (const Edge* e : active)
            crossings.emplace_back(e->x0 + (y - e->y0) * (e->x1 - e->x0) / (e->y1 - e->y0), e->winding);
        std::sort(crossings.begin(), crossings.end());
        int winding = 0;
        for (size_t i = 0; i + 1 < crossings.size(); ++i) {
            winding += crossings[i].second;
            // With windings 1, 1, -1, -1 the sums are 1, 2, 1: nonzero fills all three gaps,
            // even-odd only the first and third.
            const bool inside = rule == CAIRO_FILL_RULE_EVEN_ODD ? i % 2 == 0 : winding != 0;
            if (!inside) continue;
            // The pixels whose centres lie from this crossing, included, to
            // the next, left out.
            const double from = std::max(std::ceil(crossings[i].first - 0.5), left);
            // Crossings at 1.5 and 3.5 give from 1 and to 3: pixels 1 and 2, whose centres are 1.5
            // and 2.5.
            const double to = std::min(std::ceil(crossings[i + 1].first - 0.5), right);
            if (from < to) cairo_rectangle(canvas, from, row, to - from, 1);
        }
    }
}

}  // namespace swfimport
